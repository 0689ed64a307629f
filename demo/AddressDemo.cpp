// The demo account's receiving address, kept in the shared shopping state.
#include "demo/AddressDemo.h"

#include <mutex>

#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "demo/RegionDemo.h"

namespace demo {

namespace {

// The save's region keys, province to village: id key, name key.
constexpr const char* kDemoAddressRegionKeys[5][2] = {{"province_id", "province"},
                                                      {"city_id", "city"},
                                                      {"area_id", "area"},
                                                      {"town_id", "town"},
                                                      {"village_id", "village"}};

// The names with a blank after each: screens put the street address right after this text.
std::string joinedRegionNames(const std::vector<std::string>& names) {
  // Example: {"A","B"} gives "A B ", and an empty list gives "".
  std::string out;
  for (const auto& n : names) out += n + " ";
  return out;
}

// Accepts exactly 11 ASCII digits beginning with 1, the same rule as the account pages.
bool isAddressDemoMobile(const std::string& phone) {
  if (phone.size() != 11 || phone[0] != '1') return false;
  for (char c : phone)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The demo account's starting address, with one fixed region id per level. A level for which
// regionPathNames gave no name is stored with an empty name.
Value initialDemoAddress() {
  const DemoAccount& account = demoAccount();
  Value address = {{"address_id", "1"},
                   {"true_name", account.memberName},
                   {"member_name", account.memberName},
                   {"mob_phone", account.phone},
                   {"address", "村委会东100米惠农示范小店"}};
  const std::array<std::string, 5> ids = {"41", "4101", "410122", "410122104", "410122104201"};
  const std::vector<std::string> names = regionPathNames(ids);
  for (size_t i = 0; i < 5; ++i) {
    address[kDemoAddressRegionKeys[i][0]] = ids[i];
    address[kDemoAddressRegionKeys[i][1]] = i < names.size() ? names[i] : "";
  }
  address["area_info"] = joinedRegionNames(names);
  return address;
}

namespace {

Server::Response userAddress(const Server::Request&, ShopState& shop) {
  Value data = shop.address;
  // The whole address in one text, as the address page shows it.
  data["ress"] = sys::memberText(data, "area_info") + sys::memberText(data, "address");
  return DemoBackend::ok(data);
}

Server::Response editAddress(const Server::Request& r, ShopState& shop) {
  const std::string name = requestField(r, "true_name");
  const std::string phone = requestField(r, "mob_phone");
  const std::string detail = requestField(r, "areainfo");
  // The name and street detail are required, then a valid phone format, then a region path that
  // regionPathNames can name. Any failure leaves the stored address as it was.
  if (name.empty() || detail.empty()) return DemoBackend::failure("请填写完整的收货信息");
  if (!isAddressDemoMobile(phone)) return DemoBackend::failure("手机号格式不正确");
  std::array<std::string, 5> ids;
  for (size_t i = 0; i < 5; ++i) ids[i] = requestField(r, kDemoAddressRegionKeys[i][0]);
  const std::vector<std::string> names = regionPathNames(ids);
  if (names.empty()) return DemoBackend::failure("请选择所在地区");

  // Only the form's fields are overwritten; address_id and member_name keep their earlier values.
  Value& address = shop.address;
  address["true_name"] = name;
  address["mob_phone"] = phone;
  address["address"] = detail;
  for (size_t i = 0; i < 5; ++i) {
    address[kDemoAddressRegionKeys[i][0]] = ids[i];
    address[kDemoAddressRegionKeys[i][1]] = names[i];
  }
  address["area_info"] = joinedRegionNames(names);
  return DemoBackend::ok(Value::array(), "修改成功");
}

}  // namespace

// Builds a newly registered account's first address from the registration's shop value, taking the
// contact phone from tel_phone and the street from areainfo.
Value registeredAddress(const DemoUser& user) {
  Value address = {{"address_id", "1"},
                   {"true_name", user.memberName},
                   {"member_name", user.memberName},
                   {"mob_phone", sys::memberText(user.shop, "tel_phone")},
                   {"address", sys::memberText(user.shop, "areainfo")}};
  std::vector<std::string> names;
  for (const auto& [idKey, nameKey] : kDemoAddressRegionKeys) {
    address[idKey] = sys::memberText(user.shop, idKey);
    address[nameKey] = sys::memberText(user.shop, nameKey);
    // Empty names are left out of area_info, so a registration without a town gives no double
    // blank.
    if (!sys::memberText(user.shop, nameKey).empty()) names.push_back(sys::memberText(user.shop, nameKey));
  }
  address["area_info"] = joinedRegionNames(names);
  return address;
}

void installAddress(DemoBackend& demo) {
  {
    // Seeds the demo account's address under the shared mutex, and only when none is there yet, so
    // an address already in the shop state is kept.
    std::lock_guard<std::mutex> lock(demo.mutex());
    if (!demo.shop().address.is_object() || demo.shop().address.empty()) demo.shop().address = initialDemoAddress();
  }
  // The read and the edit both go through onShop, which hands them the ShopState to read or
  // change.
  demo.onShop("app/address/get_user_address", userAddress);
  demo.onShop("App/address/edit_address", editAddress);
}

}  // namespace demo
