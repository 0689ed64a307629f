// The demo back end's favourites ("app/User/my_ollection", "app/User/del_ollection") and
// footprints ("app/User/my_footprint", "app/User/del_footprint"), kept in the shopping state.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "testing/demo/CatalogueData.h"
#include "testing/demo/CatalogueGoodsDemo.h"
#include "testing/demo/DemoBackend.h"

namespace demo {

namespace {

using shoptest::FakeBackend;

// Builds list entries in the order of the ids. An id missing from the catalogue is skipped, so a
// page can hold fewer entries than the page size. Only the favourites list asks for goods_salenum.
Value entriesOf(const std::vector<std::string>& ids, const std::string& origin, bool withSales) {
  Value list = Value::array();
  for (const auto& id : ids) {
    const CatalogueGoods* g = findCatalogueGoods(id);
    if (!g) continue;
    Value e = {{"goods_id", g->goods_id},
               {"goods_commonid", g->goods_commonid},
               {"goods_name", g->goods_name},
               {"goods_price", g->goods_price},
               {"goods_image", cataloguePictureUrl(origin, g->image)}};
    if (withSales) e["goods_salenum"] = g->goods_salenum;
    list.push_back(std::move(e));
  }
  return list;
}

// Ceiling division: 23 footprints at 10 a page give (23 + 9) / 10 = 3 pages, and none give 0.
long long pageAmount(size_t count, int size) { return static_cast<long long>((count + size - 1) / size); }

long long requestedPage(const FakeBackend::Request& r) {
  // Any page below 1 is treated as page 1, and the answer echoes the clamped value.
  return std::max<long long>(1, sys::intValueOfText(requestField(r, "page")));
}

FakeBackend::Response deleteFavourite(const FakeBackend::Request& r, ShopState& shop) {
  // The "ids" field is compared as one whole id. Only its first occurrence is removed, and an id
  // that is not present gets a failure with a message.
  auto it = std::find(shop.favourites.begin(), shop.favourites.end(), requestField(r, "ids"));
  if (it == shop.favourites.end()) return DemoBackend::failure("收藏不存在");
  shop.favourites.erase(it);
  return DemoBackend::ok(Value::array(), "删除成功");
}

// The request's fields are ignored and every footprint is removed.
FakeBackend::Response clearFootprints(const FakeBackend::Request&, ShopState& shop) {
  shop.footprints.clear();
  return DemoBackend::ok(Value::array(), "清空成功");
}

}  // namespace

void installFavourites(DemoBackend& demo) {
  {
    // The seeding takes the lock because ShopState is only to be touched under demo.mutex().
    std::lock_guard<std::mutex> lock(demo.mutex());
    demo.shop().favourites = demoFavouriteGoodsIds();
  }
  const std::string origin = demo.origin();
  demo.onShop("app/User/my_ollection",
              [origin](const FakeBackend::Request& r, ShopState& shop) -> FakeBackend::Response {
                const long long page = requestedPage(r);
                const Value list = entriesOf(pageOf(shop.favourites, page, kFavouritesPageSize), origin, true);
                // The favourites answer carries only the page and the list, with no page count.
                return DemoBackend::ok(Value{{"page", std::to_string(page)}, {"list", list}});
              });
  demo.onShop("app/User/del_ollection", deleteFavourite);
}

void installFootprints(DemoBackend& demo) {
  {
    std::lock_guard<std::mutex> lock(demo.mutex());
    demo.shop().footprints = demoFootprintGoodsIds();
  }
  const std::string origin = demo.origin();
  demo.onShop("app/User/my_footprint",
              [origin](const FakeBackend::Request& r, ShopState& shop) -> FakeBackend::Response {
                const long long page = requestedPage(r);
                return DemoBackend::ok(
                    Value{{"page", std::to_string(page)},
                          {"pageamount", std::to_string(pageAmount(shop.footprints.size(), kFootprintsPageSize))},
                          {"list", entriesOf(pageOf(shop.footprints, page, kFootprintsPageSize), origin, false)}});
              });
  demo.onShop("app/User/del_footprint", clearFootprints);
}

}  // namespace demo
