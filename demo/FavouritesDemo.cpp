// The demo back end's favourites ("app/User/my_ollection", "app/User/del_ollection") and
// footprints ("app/User/my_footprint", "app/User/del_footprint"), kept in the shopping state.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "demo/CatalogueData.h"
#include "demo/CatalogueGoodsDemo.h"
#include "demo/DemoBackend.h"

namespace demo {

namespace {

// Ids missing from the catalogue are skipped, so a page may hold fewer entries than the page size.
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

Server::Response deleteFavourite(const Server::Request& r, ShopState& shop) {
  // The whole "ids" field is compared as one goods id, and only the first equal entry is removed;
  // no match answers a failure.
  auto it = std::find(shop.favourites.begin(), shop.favourites.end(), requestField(r, "ids"));
  if (it == shop.favourites.end()) return DemoBackend::failure("收藏不存在");
  shop.favourites.erase(it);
  return DemoBackend::ok(Value::array(), "删除成功");
}

// Ignores the request and empties every footprint of the account.
Server::Response clearFootprints(const Server::Request&, ShopState& shop) {
  shop.footprints.clear();
  return DemoBackend::ok(Value::array(), "清空成功");
}

// One goods-id list of the shopping state and its calls.
struct GoodsIdList {
  // Pointer to the ShopState member this list lives in, so one installer serves both lists.
  std::vector<std::string> ShopState::*ids;
  const std::vector<std::string>& (*seed)();  // the demo account's at start
  const char* listPath;
  const char* deletePath;
  DemoBackend::ShopHandler remove;
  int pageSize;
  bool withSales;       // entries carry "goods_salenum"
  bool withPageAmount;  // the answer carries "pageamount"
};

void installGoodsIdList(DemoBackend& demo, GoodsIdList list) {
  {
    std::lock_guard<std::mutex> lock(demo.mutex());
    // Only the demo account is seeded, under the lock; other accounts start with empty lists from
    // shopOf().
    demo.shop().*list.ids = list.seed();
  }
  const std::string origin = demo.origin();
  demo.onShop(list.listPath, [origin, list](const Server::Request& r, ShopState& shop) -> Server::Response {
    const std::vector<std::string>& ids = shop.*list.ids;
    const long long page = requestedPage(r);
    Value data = {{"page", std::to_string(page)}};
    // pageamount rounds up: 23 ids at 10 a page give 3, and page 3 then holds the last 3 entries;
    // an empty list gives 0.
    if (list.withPageAmount) data["pageamount"] = std::to_string(pageAmount(ids.size(), list.pageSize));
    // The page is echoed back as requestedPage() gave it, even when it lies past the end and the
    // list is empty.
    data["list"] = entriesOf(pageOf(ids, page, list.pageSize), origin, list.withSales);
    return DemoBackend::ok(data);
  });
  // The delete handler is registered unchanged, so it too runs under the lock with the signed-in
  // account's state.
  demo.onShop(list.deletePath, list.remove);
}

}  // namespace

void installFavourites(DemoBackend& demo) {
  installGoodsIdList(demo, {&ShopState::favourites, demoFavouriteGoodsIds, "app/User/my_ollection",
                            "app/User/del_ollection", deleteFavourite, kFavouritesPageSize, true, false});
}

void installFootprints(DemoBackend& demo) {
  installGoodsIdList(demo, {&ShopState::footprints, demoFootprintGoodsIds, "app/User/my_footprint",
                            "app/User/del_footprint", clearFootprints, kFootprintsPageSize, false, true});
}

}  // namespace demo
