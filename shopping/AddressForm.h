#pragma once
// The receiving address's calls and the editor's input rules: the checks a save runs in order,
// the region of a loaded address, and the fourteen parameters of the save.
#include <string>

#include "logic/core/region/RegionChain.h"
#include "platform/foundation/Value.h"

namespace shopping {

inline constexpr const char* kUserAddressPath = "app/address/get_user_address";
// The save's path begins with a capital "A"; the back end receives it as written.
inline constexpr const char* kEditAddressPath = "App/address/edit_address";
// Posted by the editor (object: the editor, no user info) after a successful save.
inline constexpr const char* kAddressChangedNotification = "receiveAddressCityNameAndPhoneNum";

// What the editor's input lacks, by the first check that fails; the texts are taken as typed.
enum class AddressInputProblem { None, NoName, NoPhone, NoAddress, BadName, BadPhone };
AddressInputProblem checkAddressInput(const std::string& name, const std::string& phone, const std::string& address);
// The toast that tells the problem ("" for None).
const char* problemText(AddressInputProblem problem);

// The region of an address as "app/address/get_user_address" gives it in "data", under the keys
// the save sends ("province_id", "province", ..., "village"); absent values read as empty texts.
core::region::Region regionOfAddress(const Value& data);

// The save's parameters: "user_id", the region's ten values, "true_name", "mob_phone" and
// "areainfo" (the detailed address), all texts.
Value editAddressParams(const std::string& userId, const core::region::Region& region, const std::string& name,
                        const std::string& phone, const std::string& address);

}  // namespace shopping
