#pragma once
// The demo region tree: a few provinces down to villages, and the region list call
// "app/Address/get_region" ("parent_id", "region"), which needs no sign-in (registration asks it).
#include <array>
#include <string>
#include <vector>

namespace demo {

class DemoBackend;

struct RegionNode {
  std::string id;
  std::string name;
  std::vector<RegionNode> children;
};

// The provinces, each down to its villages.
const std::vector<RegionNode>& demoRegions();
// The entries of `region` ("province", "city", "county", "town", "village") below the entry
// `parentId` of the level above ("0" for the provinces); null when there is no such parent.
const std::vector<RegionNode>* regionChildren(const std::string& region, const std::string& parentId);
// The names of the path with these ids (province to village); empty when the ids do not form a
// path of the tree.
std::vector<std::string> regionPathNames(const std::array<std::string, 5>& ids);

void installRegions(DemoBackend& demo);

}  // namespace demo
