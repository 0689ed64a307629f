/*
 * Implements the address editor's rules: input checks in a fixed order, the toast text for each
 * problem, and the mapping between a region chain and the flat keys that the load answer and the
 * save share.
 */
#include "shopping/AddressForm.h"

#include "screenparts/GHControl.h"

namespace shopping {

namespace {
// The save's keys of each region level: id key, name key.
constexpr const char* kAddressRegionKeys[core::region::kLevelCount][2] = {
    {"province_id", "province"}, {"city_id", "city"},       {"area_id", "area"},
    {"town_id", "town"},         {"village_id", "village"},
};
}  // namespace

// Emptiness is checked before format, and the first failure wins. For example, an empty name with
// a bad phone gives NoName, and a bad name with a bad phone gives BadName.
AddressInputProblem checkAddressInput(const std::string& name, const std::string& phone, const std::string& address) {
  if (name.empty()) return AddressInputProblem::NoName;
  if (phone.empty()) return AddressInputProblem::NoPhone;
  if (address.empty()) return AddressInputProblem::NoAddress;
  if (!screenparts::GHControl::validateIdentityCard(name)) return AddressInputProblem::BadName;
  if (!screenparts::GHControl::lengalPhoneNumber(phone)) return AddressInputProblem::BadPhone;
  return AddressInputProblem::None;
}

const char* problemText(AddressInputProblem problem) {
  switch (problem) {
    case AddressInputProblem::None: return "";
    case AddressInputProblem::NoName: return "请输入收货人姓名";
    case AddressInputProblem::NoPhone: return "请输入联系电话";
    case AddressInputProblem::NoAddress: return "请输入详细地址";
    case AddressInputProblem::BadName: return "请输入正确的姓名";
    case AddressInputProblem::BadPhone: return "请输入正确的手机号";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

core::region::Region regionOfAddress(const Value& data) {
  core::region::Region region;
  for (size_t i = 0; i < core::region::kLevelCount; ++i) {
    region.ids[i] = sys::memberText(data, kAddressRegionKeys[i][0]);
    region.names[i] = sys::memberText(data, kAddressRegionKeys[i][1]);
  }
  return region;
}

// With the five region levels of the key table, the object holds 1 + 10 + 3 = 14 keys, and the
// region's values are copied as they are, including empty ones.
Value editAddressParams(const std::string& userId, const core::region::Region& region, const std::string& name,
                        const std::string& phone, const std::string& address) {
  Value params = Value::object();
  params["user_id"] = userId;
  for (size_t i = 0; i < core::region::kLevelCount; ++i) {
    params[kAddressRegionKeys[i][0]] = region.ids[i];
    params[kAddressRegionKeys[i][1]] = region.names[i];
  }
  params["true_name"] = name;
  params["mob_phone"] = phone;
  params["areainfo"] = address;
  return params;
}

}  // namespace shopping
