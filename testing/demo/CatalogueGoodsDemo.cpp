#include "testing/demo/CatalogueGoodsDemo.h"

#include <algorithm>
#include <mutex>

#include "testing/demo/CartDemo.h"
#include "testing/demo/CatalogueData.h"
#include "testing/demo/DemoBackend.h"

namespace demo {

namespace {

using shoptest::FakeBackend;

Value ok(const Value& data, const std::string& msg = "成功") { return DemoBackend::ok(data, msg); }
Value fail(const std::string& msg) { return DemoBackend::failure(msg); }

// A page of at most `size` entries starting at 1-based `page`; a page below 1 reads as 1.
template <class T>
std::vector<T> pageOf(const std::vector<T>& all, long long page, long long size) {
  if (page < 1) page = 1;
  if (size < 1) size = 20;
  std::vector<T> out;
  const long long start = (page - 1) * size;
  if (start >= static_cast<long long>(all.size())) return out;
  const long long end = std::min<long long>(start + size, static_cast<long long>(all.size()));
  out.assign(all.begin() + start, all.begin() + end);
  return out;
}

FakeBackend::Response html(const std::string& body) { return FakeBackend::Response::raw(200, body, "text/html; charset=utf-8"); }

Value goodsMore(const FakeBackend::Request& r, const std::string& origin) {
  std::vector<const CatalogueGoods*> found;
  const std::string gcId = requestField(r, "gc_id");
  const std::string keyword = requestField(r, "goods_name");
  found = gcId.empty() ? goodsMatching(keyword) : goodsOfClass(gcId);
  if (!gcId.empty() && !keyword.empty()) {
    std::erase_if(found, [&](const CatalogueGoods* g) { return g->goods_name.find(keyword) == std::string::npos; });
  }
  const std::string order = requestField(r, "order_by_price");
  if (order == "1" || order == "2") {
    std::stable_sort(found.begin(), found.end(), [&](const CatalogueGoods* a, const CatalogueGoods* b) {
      const double pa = sys::doubleValueOfText(a->goods_price), pb = sys::doubleValueOfText(b->goods_price);
      return order == "1" ? pa < pb : pa > pb;
    });
  }
  Value list = Value::array();
  for (const auto* g : pageOf(found, sys::intValueOfText(requestField(r, "page")), sys::intValueOfText(requestField(r, "page_num")))) {
    list.push_back(goodsEntry(*g, origin));
  }
  return ok(Value{{"goods_list", list}});
}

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

long long pageAmount(size_t count, int size) { return static_cast<long long>((count + size - 1) / size); }

}  // namespace

void installCatalogueGoods(DemoBackend& demo) {
  auto state = std::make_shared<CatalogueGoodsState>();
  state->favourites = demoFavouriteGoodsIds();
  state->footprints = demoFootprintGoodsIds();
  const std::string origin = demo.origin();
  DemoBackend* d = &demo;  // outlives its handlers

  demo.on("app/goods/more", [origin](const FakeBackend::Request& r) { return goodsMore(r, origin); });

  demo.on("app/goods/detail_url", [origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return fail("商品不存在");
    return ok(Value{{"goods_detail_url", detailPageAddressWithoutScheme(*g, origin)}});
  });

  demo.on("app/cart/add", [d](const FakeBackend::Request& r) -> FakeBackend::Response {
    if (!d->signedIn(r)) return DemoBackend::hacker();
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return fail("添加失败");
    std::lock_guard<std::mutex> lock(d->mutex());
    const std::string refused = addToCart(d->shop(), *g, sys::intValueOfText(requestField(r, "goods_num")), d->origin());
    if (!refused.empty()) return fail(refused);
    return ok(Value::array(), "添加成功");
  });

  demo.on("app/User/my_ollection", [d, state, origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    if (!d->signedIn(r)) return DemoBackend::hacker();
    const long long page = std::max<long long>(1, sys::intValueOfText(requestField(r, "page")));
    std::vector<std::string> ids;
    {
      std::lock_guard<std::mutex> lock(d->mutex());
      ids = pageOf(state->favourites, page, kFavouritesPageSize);
    }
    return ok(Value{{"page", std::to_string(page)}, {"list", entriesOf(ids, origin, true)}});
  });

  demo.on("app/User/del_ollection", [d, state](const FakeBackend::Request& r) -> FakeBackend::Response {
    if (!d->signedIn(r)) return DemoBackend::hacker();
    const std::string id = requestField(r, "ids");
    std::lock_guard<std::mutex> lock(d->mutex());
    auto it = std::find(state->favourites.begin(), state->favourites.end(), id);
    if (it == state->favourites.end()) return fail("收藏不存在");
    state->favourites.erase(it);
    return ok(Value::array(), "删除成功");
  });

  demo.on("app/User/my_footprint", [d, state, origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    if (!d->signedIn(r)) return DemoBackend::hacker();
    const long long page = std::max<long long>(1, sys::intValueOfText(requestField(r, "page")));
    std::vector<std::string> ids;
    long long amount = 0;
    {
      std::lock_guard<std::mutex> lock(d->mutex());
      ids = pageOf(state->footprints, page, kFootprintsPageSize);
      amount = pageAmount(state->footprints.size(), kFootprintsPageSize);
    }
    return ok(Value{{"page", std::to_string(page)},
                    {"pageamount", std::to_string(amount)},
                    {"list", entriesOf(ids, origin, false)}});
  });

  demo.on("app/User/del_footprint", [d, state](const FakeBackend::Request& r) -> FakeBackend::Response {
    if (!d->signedIn(r)) return DemoBackend::hacker();
    std::lock_guard<std::mutex> lock(d->mutex());
    state->footprints.clear();
    return ok(Value::array(), "清空成功");
  });

  FakeBackend& backend = demo.backend();
  backend.onGet(kCataloguePicturePath, [](const FakeBackend::Request& r) -> FakeBackend::Response {
    const std::string file = r.path.substr(std::string(kCataloguePicturePath).size());
    std::string png = cataloguePicturePng(file);
    if (png.empty()) return FakeBackend::Response::raw(404, "", "text/plain");
    return FakeBackend::Response::raw(200, std::move(png), "image/png");
  });

  backend.onGet(kDetailPagePath, [origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return FakeBackend::Response::raw(404, "", "text/plain");
    return html(detailPageHtml(*g, origin));
  });

  backend.onGet(kParamsPagePath, [origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return FakeBackend::Response::raw(404, "", "text/plain");
    return html(paramsPageHtml(*g, origin));
  });

  // The app never loads a buy-now link; a browser that did gets a plain note.
  backend.onGet(kBuyNowPath, [](const FakeBackend::Request&) {
    return html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>立即购买</p></body></html>\n");
  });
}

}  // namespace demo
