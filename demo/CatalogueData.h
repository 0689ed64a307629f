#pragma once
// The demo catalogue: classes in two levels, goods, home banners, and the demo account's
// favourites and footprints. Fixed data; the demo back end builds its answers from it.
//
// Picture and page addresses are absolute and depend on where the back end listens, so the
// builders take its origin ("http://127.0.0.1:PORT", no trailing "/").
#include <string>
#include <string_view>
#include <vector>

#include "demo/Server.h"
#include "platform/foundation/Value.h"

namespace demo {

// A form field of a request, or "" when it was not sent.
std::string requestField(const Server::Request& r, const std::string& key);
// The 1-based "page" field of a request; 1 when it is missing or below 1.
long long requestedPage(const Server::Request& r);

struct CatalogueClass {
  std::string gc_id;
  std::string gc_name;
  std::string parent_id;  // "0" for a top-level class
  std::string image;      // picture file name, served under kCataloguePicturePath
};

struct CatalogueGoods {
  std::string goods_id;
  std::string goods_commonid;
  std::string gc_id;  // its second-level class
  std::string goods_name;
  std::string goods_jingle;
  std::string goods_price;  // decimal text, two decimals
  std::string goods_salenum;
  std::string goods_storage;
  std::string store_id;
  std::string store_name;
  std::string image;             // picture file name
  int evaluation_good_star = 5;  // 0..5
};

struct CatalogueBanner {
  std::string adv_id;
  std::string image;  // picture file name
};

// Top-level classes, in display order.
const std::vector<CatalogueClass>& catalogueClasses();
// Second-level classes of every top-level class, grouped by parent in display order.
const std::vector<CatalogueClass>& catalogueSubclasses();
// Second-level classes of one top-level class.
std::vector<const CatalogueClass*> subclassesOf(std::string_view parentId);
// Any class (either level) by id, or nullptr.
const CatalogueClass* findCatalogueClass(std::string_view gcId);

// All goods, in catalogue order (about twenty).
const std::vector<CatalogueGoods>& catalogueGoods();
const CatalogueGoods* findCatalogueGoods(std::string_view goodsId);
// Goods of a class: a second-level class's own goods, or for a top-level class the goods of all
// its second-level classes.
std::vector<const CatalogueGoods*> goodsOfClass(std::string_view gcId);
// Goods whose name or jingle contains the keyword (plain substring on UTF-8).
std::vector<const CatalogueGoods*> goodsMatching(std::string_view keyword);

// Home-page banners.
const std::vector<CatalogueBanner>& catalogueBanners();

// The demo account's favourites and footprints at start, as goods ids in list order.
const std::vector<std::string>& demoFavouriteGoodsIds();
const std::vector<std::string>& demoFootprintGoodsIds();

// Pictures: GET <origin><kCataloguePicturePath><file> answers a small PNG (image/png).
inline constexpr const char* kCataloguePicturePath = "/demo/images/";
std::string cataloguePictureUrl(const std::string& origin, const std::string& file);
// PNG bytes of a known picture file name; "" when the name is unknown.
std::string cataloguePicturePng(std::string_view file);
// Every picture file name the catalogue uses.
std::vector<std::string> cataloguePictureFiles();

// Answer entries. All values are texts, as the back end sends them.
// Goods: gc_id, goods_id, goods_commonid, goods_name, goods_image (absolute URL), goods_jingle,
// goods_price, goods_salenum, goods_storage, store_id, store_name, evaluation_good_star.
Value goodsEntry(const CatalogueGoods& goods, const std::string& origin);
// Class: gc_id, gc_name, gc_image (absolute URL).
Value classEntry(const CatalogueClass& cls, const std::string& origin);
// Banner: adv_id, adv_image (absolute URL).
Value bannerEntry(const CatalogueBanner& banner, const std::string& origin);

// Goods detail web pages (GET, text/html).
// The page of one goods: <origin>/demo/goods/detail?goods_id=N&super_key=1
inline constexpr const char* kDetailPagePath = "/demo/goods/detail";
// A second page linked from the detail page ("规格参数"), also carrying "super_key".
inline constexpr const char* kParamsPagePath = "/demo/goods/params";
// The buy-now link target: <origin>/demo/goods/buy?goods_id=N&goods_num=1 (no "super_key").
inline constexpr const char* kBuyNowPath = "/demo/goods/buy";
// The goods page's add links for a signed-in account, handled by the site ("super_key", so the
// app loads them): <origin>/demo/goods/cart_add?goods_id=N&goods_num=1&super_key=1&key=K&n=S
// (S: the link's serial) and <origin>/demo/goods/favourite_add?goods_id=N&super_key=1&key=K.
inline constexpr const char* kCartAddPath = "/demo/goods/cart_add";
inline constexpr const char* kFavouriteAddPath = "/demo/goods/favourite_add";
// What the goods page shows an account: the add links with its page key, and the outcome of the
// add that led to the page ("" for none).
struct GoodsPageAccount {
  std::string key;
  long long cartLink = 0;
  std::string note;
};
// `key`: the account's page key, "" for a page without an account.
std::string detailPageUrl(const CatalogueGoods& goods, const std::string& origin, const std::string& key = "");
// The address "app/goods/detail_url" gives: the page address without its "http://".
std::string detailPageAddressWithoutScheme(const CatalogueGoods& goods, const std::string& origin,
                                           const std::string& key = "");
std::string buyNowUrl(const CatalogueGoods& goods, const std::string& origin, int quantity = 1);
std::string detailPageHtml(const CatalogueGoods& goods, const std::string& origin,
                           const GoodsPageAccount* account = nullptr);
std::string paramsPageHtml(const CatalogueGoods& goods, const std::string& origin);

}  // namespace demo
