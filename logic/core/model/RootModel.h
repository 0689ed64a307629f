#pragma once
// Base of the plain models: filled from answer dictionaries key by key. A model declares its keys;
// filling assigns each declared key's value as it comes (a number stays a number, JSON null stays
// null) and ignores every key it does not declare.
#include <initializer_list>
#include <map>
#include <string>

#include "platform/foundation/Value.h"

namespace core {

class RootModel {
 public:
  virtual ~RootModel() = default;

  // Assigns every member of an answer dictionary; a value that is not an object fills nothing.
  void setValuesForKeysWithDictionary(const Value& dict);
  // Key-value assignment of one key; an undeclared key goes to setValueForUndefinedKey.
  void setValueForKey(const Value& value, const std::string& key);
  // The value as assigned; null when unset or undeclared.
  const Value& valueForKey(const std::string& key) const;
  // The text form of the value ("" when unset or null; a number as its decimal text).
  std::string textForKey(const std::string& key) const;
  bool declares(const std::string& key) const { return values_.count(key) != 0; }

 protected:
  RootModel() = default;
  explicit RootModel(std::initializer_list<const char*> keys) { declare(keys); }
  // Declares keys the model keeps; each starts as null.
  void declare(std::initializer_list<const char*> keys);
  // Undeclared keys are ignored.
  virtual void setValueForUndefinedKey(const Value& value, const std::string& key);

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace core
