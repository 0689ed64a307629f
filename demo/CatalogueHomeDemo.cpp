// The demo back end's home page and category calls: "app/index/index",
// "app/index/recommend_goods", "app/goods/g_class" and "app/goods/second_class".
#include <algorithm>
#include <string>
#include <vector>

#include "demo/CatalogueData.h"
#include "demo/CatalogueGoodsDemo.h"
#include "demo/DemoBackend.h"

namespace demo {

namespace {

// Goods ids not found in the catalogue are dropped without a gap, so the list can be shorter than
// the ids given.
Value goodsList(const std::vector<std::string>& ids, const std::string& origin) {
  Value list = Value::array();
  for (const auto& id : ids) {
    if (const CatalogueGoods* g = findCatalogueGoods(id)) list.push_back(goodsEntry(*g, origin));
  }
  return list;
}

// The home answer: banners, four discount goods, the category tiles (the second-level classes),
// pictures of recommended goods, the special strip and the best goods.
Value homeData(const std::string& origin) {
  // Each section is rebuilt from the catalogue on every call; the fixed id lists pick the
  // discount, recommended, special and best goods.
  Value adv = Value::array();
  for (const auto& b : catalogueBanners()) adv.push_back(bannerEntry(b, origin));
  Value classes = Value::array();
  for (const auto& c : catalogueSubclasses()) classes.push_back(classEntry(c, origin));
  return Value{{"adv", adv},
               {"discount", goodsList({"2", "5", "9", "15"}, origin)},
               {"goods_class", classes},
               {"recommend_adv_goods", goodsList({"6", "10", "18"}, origin)},
               {"special", goodsList({"1", "4", "7", "11", "14", "17"}, origin)},
               {"superior", goodsList({"4", "10", "8"}, origin)}};
}

// Recommended goods: the catalogue by sales, best first, a page at a time.
Value recommendData(const Server::Request& r, const std::string& origin) {
  // Sorting pointers leaves the catalogue itself untouched; stable_sort keeps catalogue order
  // among goods with equal sales counts.
  std::vector<const CatalogueGoods*> all;
  for (const auto& g : catalogueGoods()) all.push_back(&g);
  std::stable_sort(all.begin(), all.end(), [](const CatalogueGoods* a, const CatalogueGoods* b) {
    return sys::intValueOfText(a->goods_salenum) > sys::intValueOfText(b->goods_salenum);
  });
  // The page size comes from "page_num"; a missing or non-positive value falls back to 10, so page
  // 2 of size 10 holds the 11th to 20th best sellers.
  long long size = sys::intValueOfText(requestField(r, "page_num"));
  if (size < 1) size = 10;
  Value list = Value::array();
  for (const CatalogueGoods* g : pageOf(all, requestedPage(r), size)) list.push_back(goodsEntry(*g, origin));
  return Value{{"recommend_goods", list}};
}

Value classData(const std::string& origin) {
  Value list = Value::array();
  // One entry per class of catalogueClasses(), with its subclasses nested under "def".
  for (const auto& c : catalogueClasses()) {
    Value def = Value::array();
    for (const CatalogueClass* sub : subclassesOf(c.gc_id)) def.push_back(classEntry(*sub, origin));
    list.push_back(Value{{"gc_id", c.gc_id}, {"gc_name", c.gc_name}, {"def", def}});
  }
  return list;
}

constexpr size_t kSecondClassGoods = 6;

Value secondClassData(const std::string& gcId, const std::string& origin) {
  Value list = Value::array();
  for (const CatalogueClass* sub : subclassesOf(gcId)) {
    Value goods = Value::array();
    // The first few goods of each class; its header opens the whole list.
    for (const CatalogueGoods* g : goodsOfClass(sub->gc_id)) {
      // Checked before adding, so each subclass carries at most six goods; a class with fewer
      // gives them all and one with none gives an empty list.
      if (goods.size() >= kSecondClassGoods) break;
      goods.push_back(goodsEntry(*g, origin));
    }
    list.push_back(Value{{"gc_id", sub->gc_id}, {"gc_name", sub->gc_name}, {"goods", goods}});
  }
  return list;
}

}  // namespace

void installCatalogueHome(DemoBackend& demo) {
  // The origin is read once here and copied into each handler, so a later setPictureOrigin() only
  // reaches these answers after the section is installed again.
  const std::string origin = demo.pictureOrigin();
  demo.onSignedIn("app/index/index", [origin](const Server::Request&) { return DemoBackend::ok(homeData(origin)); });
  demo.onSignedIn("app/index/recommend_goods",
                  [origin](const Server::Request& r) { return DemoBackend::ok(recommendData(r, origin)); });
  demo.onSignedIn("app/goods/g_class", [origin](const Server::Request&) { return DemoBackend::ok(classData(origin)); });
  demo.onSignedIn("app/goods/second_class", [origin](const Server::Request& r) -> Server::Response {
    const std::string gcId = requestField(r, "gc_id");
    const CatalogueClass* cls = findCatalogueClass(gcId);
    // Only a known class whose parent_id is "0" is accepted; a subclass id or an unknown id fails.
    if (!cls || cls->parent_id != "0") return DemoBackend::failure("分类不存在");
    return DemoBackend::ok(secondClassData(gcId, origin));
  });
}

}  // namespace demo
