/*
 * Maps each region Level to its request value and stored keys through one table, and builds the
 * list request, the parsed entries and the stored region from that table.
 */
#include "logic/core/region/RegionChain.h"

#include "logic/core/region/CityNameModel.h"
#include "platform/foundation/UserDefaults.h"

namespace core::region {

namespace {
// Indexed by the Level value, so the order must stay province, city, county, town, village, as in
// the enum.
constexpr LevelKeys kRegionLevels[kLevelCount] = {
    {"province", "province_name", "province_id"}, {"city", "city_name", "city_id"},
    {"county", "county_name", "county_id"},       {"town", "town_name", "town_id"},
    {"village", "village_name", "village_id"},
};
}  // namespace

const LevelKeys& keysOf(Level level) { return kRegionLevels[static_cast<size_t>(level)]; }

Value requestParams(Level level, const std::string& parentId) {
  return Value{{"parent_id", parentId}, {"region", keysOf(level).region}};
}

std::vector<std::shared_ptr<CityNameModel>> entriesOf(const Value& answer) {
  std::vector<std::shared_ptr<CityNameModel>> out;
  const Value& data = sys::member(answer, "data");
  // A missing or non-list "data" gives an empty vector; an entry that is not an object gives a
  // model with empty fields.
  if (!data.is_array()) return out;
  out.reserve(data.size());
  for (const Value& entry : data) out.push_back(CityNameModel::modelWithDic(entry));
  return out;
}

const char* notificationName(bool receiveAddress) {
  return receiveAddress ? kReceiveAddressCityNameNotification : kCityNameNotification;
}

void Region::set(Level level, std::string name, std::string id) {
  names[static_cast<size_t>(level)] = std::move(name);
  ids[static_cast<size_t>(level)] = std::move(id);
}

Region storedRegion() {
  const auto& defaults = sys::UserDefaults::standard();
  Region region;
  for (size_t i = 0; i < kLevelCount; ++i) {
    region.names[i] = defaults.stringForKey(kRegionLevels[i].nameKey);
    region.ids[i] = defaults.stringForKey(kRegionLevels[i].idKey);
  }
  return region;
}

void storeLevel(Level level, const std::string& name, const std::string& id) {
  auto& defaults = sys::UserDefaults::standard();
  // Both keys are written each time, so an empty name or id overwrites what was stored.
  defaults.setObject(keysOf(level).nameKey, name);
  defaults.setObject(keysOf(level).idKey, id);
}

}  // namespace core::region
