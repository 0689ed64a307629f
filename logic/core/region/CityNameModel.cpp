#include "logic/core/region/CityNameModel.h"

#include "platform/foundation/Text.h"

namespace core {

std::shared_ptr<CityNameModel> CityNameModel::modelWithDic(const Value& dic) {
  auto model = std::make_shared<CityNameModel>();
  model->initWithDic(dic);
  return model;
}

void CityNameModel::initWithDic(const Value& dic) {
  if (!dic.is_object()) return;
  for (auto it = dic.begin(); it != dic.end(); ++it) setValueForKey(it.key(), it.value());
}

std::string* CityNameModel::field(const std::string& key) {
  if (key == "province_id") return &province_id_;
  if (key == "province_name") return &province_name_;
  if (key == "city_id") return &city_id_;
  if (key == "city_name") return &city_name_;
  if (key == "county_id") return &county_id_;
  if (key == "county_name") return &county_name_;
  if (key == "town_id") return &town_id_;
  if (key == "town_name") return &town_name_;
  if (key == "village_id") return &village_id_;
  if (key == "village_name") return &village_name_;
  return nullptr;
}

const std::string* CityNameModel::valueForKey(const std::string& key) const {
  return const_cast<CityNameModel*>(this)->field(key);
}

void CityNameModel::setValueForKey(const std::string& key, const Value& value) {
  std::string* f = field(key);
  if (!f) return;
  const bool isName = key.size() > 5 && key.compare(key.size() - 5, 5, "_name") == 0;
  if (!isName) {
    *f = sys::textValue(value);
  } else if (value.is_string()) {
    // A name is shown, stored and sent: its control characters are kept escaped, so the entry
    // stays pickable.
    f->clear();
    sys::appendEscaped(*f, value.get_ref<const std::string&>());
  } else {
    *f = value.is_number() ? sys::textValue(value) : "";
  }
}

}  // namespace core
