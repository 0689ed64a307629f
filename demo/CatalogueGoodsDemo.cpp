/*
 * Registers the goods list and detail-address calls, the goods web pages and the picture route on
 * the demo back end. Pages registered with onPage receive the signed-in account's ShopState, or
 * nullptr when there is none. Each handler then falls back to a page without account links or to
 * the sign-in page. Showing a goods page to an account moves the goods to the front of its
 * footprints and issues a new cart-link serial. cartAddPage looks that serial up in
 * shop->cartLinks, so loading the same link again repeats the first outcome instead of adding
 * again.
 */
#include "demo/CatalogueGoodsDemo.h"

#include <algorithm>

#include "demo/CartDemo.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"

namespace demo {

namespace {

// A 200 answer with an HTML body in UTF-8.
Server::Response html(const std::string& body) { return Server::Response::raw(200, body, "text/html; charset=utf-8"); }

Value goodsMore(const Server::Request& r, const std::string& origin) {
  std::vector<const CatalogueGoods*> found;
  const std::string gcId = requestField(r, "gc_id");
  const std::string keyword = requestField(r, "goods_name");
  // With a class, the class's goods are taken; otherwise the keyword is searched in names and
  // jingles.
  found = gcId.empty() ? goodsMatching(keyword) : goodsOfClass(gcId);
  // When a class is also given, the keyword is matched against the name only.
  if (!gcId.empty() && !keyword.empty()) {
    std::erase_if(found, [&](const CatalogueGoods* g) { return g->goods_name.find(keyword) == std::string::npos; });
  }
  const std::string order = requestField(r, "order_by_price");
  // "1" sorts by rising price and "2" by falling price. stable_sort keeps catalogue order among
  // equal prices, and any other value leaves catalogue order as it is.
  if (order == "1" || order == "2") {
    std::stable_sort(found.begin(), found.end(), [&](const CatalogueGoods* a, const CatalogueGoods* b) {
      const double pa = sys::doubleValueOfText(a->goods_price), pb = sys::doubleValueOfText(b->goods_price);
      return order == "1" ? pa < pb : pa > pb;
    });
  }
  Value list = Value::array();
  for (const auto* g :
       pageOf(found, sys::intValueOfText(requestField(r, "page")), sys::intValueOfText(requestField(r, "page_num")))) {
    list.push_back(goodsEntry(*g, origin));
  }
  return DemoBackend::ok(Value{{"goods_list", list}});
}

Server::Response notFound() { return Server::Response::raw(404, "", "text/plain"); }

Server::Response signInPage() {
  return html(
      "<!DOCTYPE html><html><head><meta "
      "charset=\"utf-8\"><title>请先登录</title></head><body><p>请先登录</p></body></html>\n");
}

// The goods page; shown to an account, it records the footprint and offers the add links.
Server::Response goodsPage(const CatalogueGoods& g, ShopState* shop, const std::string& origin, std::string note = "") {
  if (!shop) return html(detailPageHtml(g, origin));
  // Removing the id first keeps each goods id only once; inserting at the front puts the most
  // recent first.
  std::erase(shop->footprints, g.goods_id);
  shop->footprints.insert(shop->footprints.begin(), g.goods_id);
  // Each page served takes a fresh serial, so the cart link of every rendering is distinct.
  const GoodsPageAccount account{shop->pageKey, shop->nextCartLink++, std::move(note)};
  return html(detailPageHtml(g, origin, &account));
}

// Adds one piece once per link serial; the page loaded again tells what the first load did.
Server::Response cartAddPage(const Server::Request& r, ShopState* shop, const std::string& origin) {
  const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
  // An unknown goods answers 404 before the account is checked.
  if (!g) return notFound();
  if (!shop) return signInPage();
  const long long link = sys::intValueOfText(requestField(r, "n"));
  auto done = shop->cartLinks.find(link);
  // A serial already used replays its stored note without adding again, though the page shown
  // still issues a new serial.
  if (done != shop->cartLinks.end()) return goodsPage(*g, shop, origin, done->second);
  // Serials below 1 or not yet issued are refused and not recorded.
  if (link < 1 || link >= shop->nextCartLink) return goodsPage(*g, shop, origin, "添加失败");
  const std::string refused = addToCart(*shop, *g, sys::intValueOfText(requestField(r, "goods_num")), origin);
  const std::string note = refused.empty() ? "已加入购物车" : refused;
  // Success and refusal are both stored, so loading a refused link again does not retry the add.
  shop->cartLinks[link] = note;
  return goodsPage(*g, shop, origin, note);
}

Server::Response favouriteAddPage(const Server::Request& r, ShopState* shop, const std::string& origin) {
  const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
  if (!g) return notFound();
  if (!shop) return signInPage();
  auto& favourites = shop->favourites;
  // Goods already in the favourites keep their place; new ones go to the front.
  const bool kept = std::find(favourites.begin(), favourites.end(), g->goods_id) != favourites.end();
  if (!kept) favourites.insert(favourites.begin(), g->goods_id);
  return goodsPage(*g, shop, origin, kept ? "已在收藏中" : "已加入收藏");
}

Server::Response picture(const Server::Request& r) {
  // The file name is whatever follows the picture path prefix.
  const std::string file = r.path.substr(std::string(kCataloguePicturePath).size());
  std::string png = cataloguePicturePng(file);
  if (png.empty()) return notFound();
  return Server::Response::raw(200, std::move(png), "image/png");
}

}  // namespace

void installCatalogueGoods(DemoBackend& demo) {
  const std::string origin = demo.origin();
  demo.on("app/goods/more", [origin](const Server::Request& r) { return goodsMore(r, origin); });
  // The page address carries the page key of the signed-in account: the page acts for it.
  demo.on("app/goods/detail_url", [&demo, origin](const Server::Request& r) -> Server::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return DemoBackend::failure("商品不存在");
    // With no signed-in account, the address carries no key.
    const auto user = demo.accounts().signedIn(r);
    return DemoBackend::ok(
        Value{{"goods_detail_url", detailPageAddressWithoutScheme(*g, origin, user ? user->pageKey : "")}});
  });

  demo.onPage(kDetailPagePath, [origin](const Server::Request& r, ShopState* shop) {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    return g ? goodsPage(*g, shop, origin) : notFound();
  });
  demo.onPage(kCartAddPath,
              [origin](const Server::Request& r, ShopState* shop) { return cartAddPage(r, shop, origin); });
  demo.onPage(kFavouriteAddPath,
              [origin](const Server::Request& r, ShopState* shop) { return favouriteAddPage(r, shop, origin); });
  // These routes are registered on the server directly, so they receive no account state and serve
  // the same page to everyone.
  Server& backend = demo.backend();
  backend.onGet(kCataloguePicturePath, picture);
  backend.onGet(kParamsPagePath, [origin](const Server::Request& r) -> Server::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    return g ? html(paramsPageHtml(*g, origin)) : notFound();
  });
  // The app never loads a buy-now link; a browser that did gets a plain note.
  backend.onGet(kBuyNowPath, [](const Server::Request&) {
    return html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>立即购买</p></body></html>\n");
  });
}

}  // namespace demo
