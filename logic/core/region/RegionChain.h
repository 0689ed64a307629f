#pragma once
// The region chain: five levels from province to village. Each level has the "region" value of
// the list request and the user-defaults keys under which the picker stores the picked entry's
// name and id; the ten keys keep the last picked region between launches.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace core {
class CityNameModel;
}

namespace core::region {

enum class Level { Province = 0, City, County, Town, Village };
inline constexpr size_t kLevelCount = 5;

struct LevelKeys {
  const char* region;   // the request's "region": "province", "city", ...
  const char* nameKey;  // "province_name", ...: entry key and user-defaults key of the name
  const char* idKey;    // "province_id", ...
};
const LevelKeys& keysOf(Level level);

// Lists the entries of a level below a parent: "parent_id" and "region".
inline constexpr const char* kRegionPath = "app/Address/get_region";
// The parent of the provinces.
inline constexpr const char* kTopParentId = "0";
Value requestParams(Level level, const std::string& parentId);
// The entries of an answer's "data", in order; a "data" that is not a list gives none.
std::vector<std::shared_ptr<CityNameModel>> entriesOf(const Value& answer);

// The picker's last step posts one of these, its user info holding the picked text under the
// same key: "receiveAddressCityName" when the address editor opened the picker, else "cityName".
inline constexpr const char* kCityNameNotification = "cityName";
inline constexpr const char* kReceiveAddressCityNameNotification = "receiveAddressCityName";
const char* notificationName(bool receiveAddress);

// A region down to the village: a name and an id per level.
struct Region {
  std::array<std::string, kLevelCount> names;
  std::array<std::string, kLevelCount> ids;

  const std::string& name(Level level) const { return names[static_cast<size_t>(level)]; }
  const std::string& id(Level level) const { return ids[static_cast<size_t>(level)]; }
  void set(Level level, std::string name, std::string id);
  bool operator==(const Region&) const = default;
};

// The ten keys as the user defaults hold them now; an absent key reads as the empty text.
Region storedRegion();
// Stores a level's name and id under its keys.
void storeLevel(Level level, const std::string& name, const std::string& id);

}  // namespace core::region
