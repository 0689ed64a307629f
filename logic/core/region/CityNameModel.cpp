#include "logic/core/region/CityNameModel.h"

#include "platform/foundation/Text.h"

namespace core {

namespace {

// An id is stored and sent back as given, so only a plain one is kept: 1 to kMaxIdLength
// ASCII letters, digits, '-' or '_'.
constexpr size_t kMaxIdLength = 32;

bool isPlainId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    const bool plain =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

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
    std::string id = value.is_string() || value.is_number() ? sys::textValue(value) : "";
    *f = isPlainId(id) ? std::move(id) : "";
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
