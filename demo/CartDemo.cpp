/*
 * Keeps the demo cart as Value lines in ShopState::cart and answers the cart calls from it.
 * addToCart is the only code here that creates lines, both for the start lines installCart seeds
 * and for "app/cart/add". editCartNum and deleteCartLines find lines by their "cart_id" text, and
 * cartIndexData groups whatever lines exist by store. Handlers read and write the shop state they
 * are handed, and addToCart and cartIndexData expect demo.mutex() to be held by their caller.
 */
#include "demo/CartDemo.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "logic/core/money/Money.h"

namespace demo {

namespace {

// Options (规格) of the goods that have any: name and value pairs.
Value cartDemoSpecOf(std::string_view goodsId) {
  // Keyed by goods id text; std::less<> lets find take the string_view without building a
  // std::string. Goods not listed here get no "goods_spec" member at all.
  static const std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> specs = {
      {"1", {{"规格", "5L"}}},
      {"4", {{"产地", "黑龙江"}, {"重量", "10kg"}}},
      {"8", {{"香型", "浓香型"}, {"度数", "42度"}}},
      {"13", {{"功效", "去屑"}}},
      {"18", {{"包装", "1kg"}}},
  };
  Value list = Value::array();
  auto it = specs.find(goodsId);
  // An empty array tells addToCart to leave "goods_spec" out.
  if (it == specs.end()) return list;
  for (const auto& [name, value] : it->second) list.push_back(Value{{"sp_name", name}, {"sp_value_name", value}});
  return list;
}

// The lines the demo cart starts with: goods id and quantity, three stores.
const std::vector<std::pair<const char*, long long>>& cartDemoStartLines() {
  // Ids refer to the goods in CatalogueData.cpp. installCart skips any id findCatalogueGoods does
  // not know, and it drops a start line that addToCart refuses without reporting it.
  static const std::vector<std::pair<const char*, long long>> lines = {
      {"1", 2}, {"9", 1}, {"4", 1}, {"8", 2}, {"16", 1}, {"18", 3},
  };
  return lines;
}

// Linear search. The pointer stays valid only until shop.cart is changed, so callers use it at
// once.
Value* cartDemoLineWithId(ShopState& shop, const std::string& cartId) {
  for (auto& line : shop.cart) {
    if (sys::memberText(line, "cart_id") == cartId) return &line;
  }
  return nullptr;
}

}  // namespace

std::string addToCart(ShopState& shop, const CatalogueGoods& goods, long long quantity, const std::string& origin) {
  // Zero and negative quantities are refused before the stock is read.
  if (quantity < 1) return "添加失败";
  const long long stock = sys::intValueOfText(goods.goods_storage);
  for (auto& line : shop.cart) {
    // At most one line per goods id is kept: a second add raises the existing line's count instead
    // of adding a line.
    if (sys::memberText(line, "goods_id") != goods.goods_id) continue;
    const long long now = sys::intValueOfText(sys::memberText(line, "goods_num"));
    // Compares against the room left, so the line never exceeds stock. For example, with stock 120
    // and 2 already in the cart, 119 is refused (119 > 118) and 118 is accepted.
    if (quantity > stock - now) return "抱歉、库存不足";
    line["goods_num"] = std::to_string(now + quantity);
    return "";
  }
  if (quantity > stock) return "抱歉、库存不足";
  // A new line takes the next serial cart id and copies the catalogue texts, including the stock
  // that editCartNum later checks against.
  Value line = {{"cart_id", std::to_string(shop.nextCartId++)},
                {"goods_id", goods.goods_id},
                {"goods_commonid", goods.goods_commonid},
                {"goods_name", goods.goods_name},
                {"goods_image", cataloguePictureUrl(origin, goods.image)},
                {"goods_price", goods.goods_price},
                {"goods_num", std::to_string(quantity)},
                {"goods_storage", goods.goods_storage},
                {"goods_state", "1"},
                {"store_id", goods.store_id},
                {"store_name", goods.store_name}};
  Value spec = cartDemoSpecOf(goods.goods_id);
  if (!spec.empty()) line["goods_spec"] = std::move(spec);
  shop.cart.push_back(std::move(line));
  return "";
}

// Appending a comma flushes the last piece, so "11,12" and "11,12," both give {"11","12"}. Spaces
// are dropped anywhere, so "1 2" becomes "12", and ",," gives no ids.
std::vector<std::string> splitCartIds(const std::string& text) {
  std::vector<std::string> ids;
  std::string current;
  for (char c : text + ",") {
    if (c == ',') {
      if (!current.empty()) ids.push_back(current);
      current.clear();
    } else if (c != ' ') {
      current += c;
    }
  }
  return ids;
}

Value cartIndexData(const ShopState& shop) {
  Value stores = Value::object();
  for (const auto& line : shop.cart) {
    const std::string storeId = sys::memberText(line, "store_id");
    // operator[] creates a null member for a store not seen yet, and the next test fills it with
    // the store's header.
    Value& store = stores[storeId];
    if (store.is_null()) {
      store = {{"store_id", storeId},
               {"store_name", sys::memberText(line, "store_name")},
               {"goods_num_total", "0"},
               {"goods_price_total", "0.00"},
               {"goods", Value::array()}};
    }
    const long long num = sys::intValueOfText(sys::memberText(line, "goods_num"));
    const long long pieces = sys::intValueOfText(sys::memberText(store, "goods_num_total")) + num;
    const core::Money total = core::Money::parse(sys::memberText(store, "goods_price_total")) +
                              core::Money::parse(sys::memberText(line, "goods_price")).times(num);
    store["goods_num_total"] = std::to_string(pieces);
    store["goods_price_total"] = total.text();
    store["goods"].push_back(line);
  }
  // The back end answers an empty cart with an empty list.
  return Value{{"cart", stores.empty() ? Value::array() : stores}};
}

namespace {

Server::Response cartIndex(const Server::Request&, ShopState& shop) { return DemoBackend::ok(cartIndexData(shop)); }

Server::Response editCartNum(const Server::Request& r, ShopState& shop) {
  const std::string text = requestField(r, "goods_num");
  // Only plain digit strings pass; "3a", "-1" and "" all fall to -1.
  const bool whole =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Ten or more digits are refused as well, so the value always fits. "0012" becomes 12.
  const long long num = whole && text.size() < 10 ? sys::intValueOfText(text) : -1;
  Value* line = cartDemoLineWithId(shop, requestField(r, "cart_id"));
  // A missing line is reported before a bad number, so a wrong cart_id takes precedence over a
  // wrong goods_num.
  if (!line) return DemoBackend::failure("购物车中没有该商品");
  if (num < 1) return DemoBackend::failure("请输入正确的数量");
  // Unlike addToCart, this sets the count outright, so the whole stock is the limit.
  if (num > sys::intValueOfText(sys::memberText(*line, "goods_storage"))) return DemoBackend::failure("抱歉、库存不足");
  (*line)["goods_num"] = std::to_string(num);
  return DemoBackend::ok(Value::array(), "修改成功");
}

Server::Response deleteCartLines(const Server::Request& r, ShopState& shop) {
  const std::vector<std::string> ids = splitCartIds(requestField(r, "cart_ids"));
  Value kept = Value::array();
  // Lines whose id is not listed are copied into a fresh array; listed ids that match no line are
  // ignored.
  for (auto& line : shop.cart) {
    if (std::find(ids.begin(), ids.end(), sys::memberText(line, "cart_id")) == ids.end()) kept.push_back(line);
  }
  // Fails and leaves the cart as it was when no id was given or none matched a line. A partial
  // match still succeeds.
  if (ids.empty() || kept.size() == shop.cart.size()) return DemoBackend::failure("删除失败");
  shop.cart = std::move(kept);
  return DemoBackend::ok(Value::array(), "删除成功");
}

}  // namespace

void installCart(DemoBackend& demo) {
  {
    // Seeds only an empty cart, under the lock, so installing again does not double the start
    // lines.
    std::lock_guard<std::mutex> lock(demo.mutex());
    ShopState& shop = demo.shop();
    if (shop.cart.empty()) {
      for (const auto& [id, num] : cartDemoStartLines()) {
        if (const CatalogueGoods* g = findCatalogueGoods(id)) addToCart(shop, *g, num, demo.origin());
      }
    }
  }
  // Copied once, so the add handler builds picture URLs from its own copy.
  const std::string origin = demo.origin();
  demo.onShop("app/cart/index", cartIndex);
  demo.onShop("app/cart/edit_cart_num", editCartNum);
  demo.onShop("app/cart/del", deleteCartLines);
  demo.onShop("app/cart/add", [origin](const Server::Request& r, ShopState& shop) -> Server::Response {
    const CatalogueGoods* g = findCatalogueGoods(requestField(r, "goods_id"));
    if (!g) return DemoBackend::failure("添加失败");
    // Quantities below 1 come back as "添加失败", and quantities beyond stock as the stock refusal.
    const std::string refused = addToCart(shop, *g, sys::intValueOfText(requestField(r, "goods_num")), origin);
    if (!refused.empty()) return DemoBackend::failure(refused);
    return DemoBackend::ok(Value::array(), "添加成功");
  });
}

}  // namespace demo
