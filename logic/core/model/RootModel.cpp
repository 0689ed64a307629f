/*
 * Keeps a model's declared keys in one map. Filling walks a dictionary and routes each member
 * through setValueForKey, which stores declared keys and passes the others on.
 */
#include "logic/core/model/RootModel.h"

namespace core {

void RootModel::declare(std::initializer_list<const char*> keys) {
  // emplace leaves an already declared key as it is.
  for (const char* k : keys) values_.emplace(k, nullptr);
}

void RootModel::setValuesForKeysWithDictionary(const Value& dict) {
  if (!dict.is_object()) return;
  for (auto it = dict.begin(); it != dict.end(); ++it) setValueForKey(it.value(), it.key());
}

void RootModel::setValueForKey(const Value& value, const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    setValueForUndefinedKey(value, key);
    return;
  }
  it->second = value;
}

const Value& RootModel::valueForKey(const std::string& key) const {
  // Unset and undeclared keys share this static null, so the returned reference stays valid.
  static const Value null;
  auto it = values_.find(key);
  return it == values_.end() ? null : it->second;
}

std::string RootModel::textForKey(const std::string& key) const { return sys::textValue(valueForKey(key)); }

void RootModel::setValueForUndefinedKey(const Value&, const std::string&) {}

}  // namespace core
