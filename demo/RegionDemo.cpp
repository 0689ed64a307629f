/*
 * Holds a fixed five-level region tree and answers lookups by level and parent id. demoRegionLevel
 * maps a level word ("province" to "village") to a depth. regionChildren finds the parent one
 * depth up with a depth-first search and returns its children, while regionPathNames walks the
 * tree one id per level. installRegions serves regionChildren as the get_region call, naming each
 * entry's fields after its level.
 */
#include "demo/RegionDemo.h"

#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"

namespace demo {

namespace {

// The index is the depth. get_region builds its field names from these words, so "city" gives
// city_id and city_name.
constexpr const char* kDemoRegionLevels[5] = {"province", "city", "county", "town", "village"};

RegionNode regionVillage(const std::string& id, const std::string& name) { return RegionNode{id, name, {}}; }

// Scans a single level only and returns the first node with that id.
const RegionNode* findRegionNode(const std::vector<RegionNode>& nodes, const std::string& id) {
  for (const auto& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

// Any other word gives -1, including an empty one or one with different case.
int demoRegionLevel(const std::string& region) {
  for (int i = 0; i < 5; ++i)
    if (region == kDemoRegionLevels[i]) return i;
  return -1;
}

// Depth-first search for the node `id` at `depth` below `nodes` (depth 0: the nodes themselves).
const RegionNode* findRegionAtDepth(const std::vector<RegionNode>& nodes, int depth, const std::string& id) {
  for (const auto& n : nodes) {
    if (depth == 0) {
      if (n.id == id) return &n;
    } else if (const RegionNode* found = findRegionAtDepth(n.children, depth - 1, id)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<RegionNode>& demoRegions() {
  // Built once on first use. Every node has children except the villages, whose lists are empty.
  static const std::vector<RegionNode> tree = {
      {"41",
       "河南省",
       {
           {"4101",
            "郑州市",
            {
                {"410122",
                 "中牟县",
                 {
                     {"410122104",
                      "官渡镇",
                      {regionVillage("410122104201", "大孟村"), regionVillage("410122104202", "官渡村"),
                       regionVillage("410122104203", "西营村")}},
                     {"410122105",
                      "韩寺镇",
                      {regionVillage("410122105201", "韩寺村"), regionVillage("410122105202", "张庄村")}},
                 }},
                {"410184",
                 "新郑市",
                 {
                     {"410184103",
                      "龙湖镇",
                      {regionVillage("410184103201", "龙湖村"), regionVillage("410184103202", "泰山村")}},
                 }},
            }},
           {"4102",
            "开封市",
            {
                {"410225",
                 "兰考县",
                 {
                     {"410225102",
                      "东坝头镇",
                      {regionVillage("410225102201", "张庄村"), regionVillage("410225102202", "杨庄村")}},
                 }},
            }},
       }},
      {"13",
       "河北省",
       {
           {"1301",
            "石家庄市",
            {
                {"130123",
                 "正定县",
                 {
                     {"130123100",
                      "正定镇",
                      {regionVillage("130123100201", "顺城关村"), regionVillage("130123100202", "东里寨村")}},
                 }},
            }},
       }},
      {"37",
       "山东省",
       {
           {"3707",
            "潍坊市",
            {
                {"370783",
                 "寿光市",
                 {
                     {"370783004",
                      "孙家集街道",
                      {regionVillage("370783004201", "三元朱村"), regionVillage("370783004202", "孙家集村")}},
                 }},
            }},
       }},
      {"51",
       "四川省",
       {
           {"5101",
            "成都市",
            {
                {"510117",
                 "郫都区",
                 {
                     {"510117102",
                      "唐昌街道",
                      {regionVillage("510117102201", "战旗村"), regionVillage("510117102202", "金星村")}},
                 }},
            }},
       }},
  };
  return tree;
}

const std::vector<RegionNode>* regionChildren(const std::string& region, const std::string& parentId) {
  const int level = demoRegionLevel(region);
  if (level < 0) return nullptr;
  // Provinces have no parent, so level 0 needs parentId "0"; any other id gives null.
  if (level == 0) return parentId == "0" ? &demoRegions() : nullptr;
  // Example: "town" is level 3, so the parent is searched at depth 2 among the counties, and
  // parentId "410122" yields its two towns.
  const RegionNode* parent = findRegionAtDepth(demoRegions(), level - 1, parentId);
  return parent ? &parent->children : nullptr;
}

// Each id must be a child of the node matched just before it; the first id that fails empties the
// answer. For example, {"41","4101","410122","410122104","410122104201"} gives five names.
std::vector<std::string> regionPathNames(const std::array<std::string, 5>& ids) {
  std::vector<std::string> names;
  const std::vector<RegionNode>* level = &demoRegions();
  for (const auto& id : ids) {
    const RegionNode* node = findRegionNode(*level, id);
    if (!node) return {};
    names.push_back(node->name);
    level = &node->children;
  }
  return names;
}

void installRegions(DemoBackend& demo) {
  demo.on("app/Address/get_region", [](const Server::Request& r) -> Server::Response {
    const std::string region = requestField(r, "region");
    const int level = demoRegionLevel(region);
    // An unknown level word fails. A known level with an unknown parent answers success with an
    // empty list.
    if (level < 0) return DemoBackend::failure("参数错误");
    Value list = Value::array();
    if (const auto* children = regionChildren(region, requestField(r, "parent_id"))) {
      const std::string key = kDemoRegionLevels[level];
      for (const auto& n : *children) list.push_back(Value{{key + "_id", n.id}, {key + "_name", n.name}});
    }
    return DemoBackend::ok(list);
  });
}

}  // namespace demo
