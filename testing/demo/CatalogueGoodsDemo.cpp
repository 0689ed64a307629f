/*
 * Installs the demo back end's goods handlers. They cover the JSON goods list, which searches by
 * keyword or lists a class, filters, sorts by price and pages the results, and the detail page
 * address. They also serve plain HTTP GETs for the catalogue pictures, the detail and parameter
 * pages and a buy-now note. Each handler captures the back end's origin by value, so the addresses
 * it builds point back at the same demo server.
 */
#include "testing/demo/CatalogueGoodsDemo.h"

#include <algorithm>

#include "testing/demo/CatalogueData.h"
#include "testing/demo/DemoBackend.h"

namespace demo {

namespace {

using shoptest::FakeBackend;

Value ok(const Value& data, const std::string& msg = "成功") { return DemoBackend::ok(data, msg); }
Value fail(const std::string& msg) { return DemoBackend::failure(msg); }

FakeBackend::Response html(const std::string& body) { return FakeBackend::Response::raw(200, body, "text/html; charset=utf-8"); }

// With no gc_id the keyword alone drives the search. With a gc_id the class's goods are taken
// first, then narrowed to names that contain the keyword as a plain substring.
Value goodsMore(const FakeBackend::Request& r, const std::string& origin) {
  std::vector<const CatalogueGoods*> found;
  const std::string gcId = requestField(r, "gc_id");
  const std::string keyword = requestField(r, "goods_name");
  found = gcId.empty() ? goodsMatching(keyword) : goodsOfClass(gcId);
  if (!gcId.empty() && !keyword.empty()) {
    std::erase_if(found, [&](const CatalogueGoods* g) { return g->goods_name.find(keyword) == std::string::npos; });
  }
  const std::string order = requestField(r, "order_by_price");
  // "1" sorts ascending and "2" descending; any other value keeps the catalogue order. The sort is
  // stable, so for prices "9.9", "12", "9.9" with order "1" the result is 9.9, 9.9, 12, with both
  // 9.9 goods in their original order.
  if (order == "1" || order == "2") {
    std::stable_sort(found.begin(), found.end(), [&](const CatalogueGoods* a, const CatalogueGoods* b) {
      // Prices are decimal text and are compared as numbers, so "12" sorts after "9.9", whereas
      // text order would put it first.
      const double pa = sys::doubleValueOfText(a->goods_price), pb = sys::doubleValueOfText(b->goods_price);
      return order == "1" ? pa < pb : pa > pb;
    });
  }
  Value list = Value::array();
  // page and page_num come straight from the request, and pageOf cuts that page from the filtered,
  // sorted list.
  for (const auto* g : pageOf(found, sys::intValueOfText(requestField(r, "page")), sys::intValueOfText(requestField(r, "page_num")))) {
    list.push_back(goodsEntry(*g, origin));
  }
  return ok(Value{{"goods_list", list}});
}

// An unknown goods_id gets a bare 404 rather than a JSON failure. Otherwise the page function
// builds the HTML from the goods and the origin.
FakeBackend::Response goodsPage(const FakeBackend::Request& r, const std::string& origin,
                                std::string (*page)(const CatalogueGoods&, const std::string&)) {
  const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
  if (!g) return FakeBackend::Response::raw(404, "", "text/plain");
  return html(page(*g, origin));
}

FakeBackend::Response picture(const FakeBackend::Request& r) {
  // The file name is whatever follows kCataloguePicturePath in the request path.
  const std::string file = r.path.substr(std::string(kCataloguePicturePath).size());
  std::string png = cataloguePicturePng(file);
  // An empty PNG means no picture of that name, so the answer is a 404.
  if (png.empty()) return FakeBackend::Response::raw(404, "", "text/plain");
  return FakeBackend::Response::raw(200, std::move(png), "image/png");
}

}  // namespace

void installCatalogueGoods(DemoBackend& demo) {
  const std::string origin = demo.origin();
  demo.on("app/goods/more", [origin](const FakeBackend::Request& r) { return goodsMore(r, origin); });
  demo.on("app/goods/detail_url", [origin](const FakeBackend::Request& r) -> FakeBackend::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    // Unlike the HTML pages, the JSON call answers an unknown goods id with a failure envelope
    // carrying a message.
    if (!g) return fail("商品不存在");
    return ok(Value{{"goods_detail_url", detailPageAddressWithoutScheme(*g, origin)}});
  });

  // The handlers below are plain GETs registered on the raw backend rather than through demo.on,
  // so they answer with whole HTTP responses.
  FakeBackend& backend = demo.backend();
  backend.onGet(kCataloguePicturePath, picture);
  backend.onGet(kDetailPagePath, [origin](const FakeBackend::Request& r) { return goodsPage(r, origin, detailPageHtml); });
  backend.onGet(kParamsPagePath, [origin](const FakeBackend::Request& r) { return goodsPage(r, origin, paramsPageHtml); });
  // The app never loads a buy-now link; a browser that did gets a plain note.
  backend.onGet(kBuyNowPath, [](const FakeBackend::Request&) {
    return html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>立即购买</p></body></html>\n");
  });
}

}  // namespace demo
