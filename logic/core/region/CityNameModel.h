#pragma once
// One entry of a region list answer ("app/Address/get_region"): the names and ids of the levels
// the back end gives, each a text. A step reads only the name and id of its own level.
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace core {

class CityNameModel {
 public:
  static std::shared_ptr<CityNameModel> modelWithDic(const Value& dic);
  // Assigns every key of the entry to the field of the same name; other keys are ignored, and
  // a null or missing value leaves the field empty. A number is kept as its text. A name keeps
  // its control characters escaped (sys::appendEscaped); a name that is neither a text nor a
  // number is empty. An id is kept only when plain (1 to 32 ASCII letters, digits, '-' or '_'),
  // else it is empty.
  void initWithDic(const Value& dic);

  // The field named `key`; null for a key without a field.
  const std::string* valueForKey(const std::string& key) const;
  void setValueForKey(const std::string& key, const Value& value);

  const std::string& province_id() const { return province_id_; }
  const std::string& province_name() const { return province_name_; }
  const std::string& city_id() const { return city_id_; }
  const std::string& city_name() const { return city_name_; }
  const std::string& county_id() const { return county_id_; }
  const std::string& county_name() const { return county_name_; }
  const std::string& town_id() const { return town_id_; }
  const std::string& town_name() const { return town_name_; }
  const std::string& village_id() const { return village_id_; }
  const std::string& village_name() const { return village_name_; }
  // Nothing sets or reads it.
  const Value& snapshotArray() const { return snapshotArray_; }
  void setSnapshotArray(Value list) { snapshotArray_ = std::move(list); }

 private:
  std::string* field(const std::string& key);

  std::string province_id_;
  std::string province_name_;
  std::string city_id_;
  std::string city_name_;
  std::string county_id_;
  std::string county_name_;
  std::string town_id_;
  std::string town_name_;
  std::string village_id_;
  std::string village_name_;
  Value snapshotArray_ = Value::array();
};

}  // namespace core
