/*
 * Confirms and places orders and serves the demo payment pages against each account's shopping
 * state. A request names its goods by cart ids, by one goods id and count, or by an existing pay
 * serial; roadLinesOf() turns that into lines and roadGroup() groups them by store with summed
 * counts and money. Confirmation only reports the groups and the address; placing turns each store
 * group into an order awaiting payment, all sharing one pay serial, and drops the used cart lines.
 * Payment hands out a page address carrying the pay serial and page key, by which the pages find
 * the orders again and mark them paid.
 */
#include "demo/OrderRoadDemo.h"

#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "demo/AddressDemo.h"
#include "demo/CartDemo.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "logic/core/money/Money.h"

namespace demo {

namespace {

// One goods line of a confirmation or an order.
struct RoadLine {
  Value goods;  // goods_id, goods_name, goods_image, goods_price, goods_num, goods_spec
  std::string storeId;
  std::string storeName;
  std::string cartId;  // empty unless it comes from the cart
};

// One store's share of a request: its goods in request order, the summed count and the summed
// price times count.
struct RoadStore {
  std::string storeId;
  std::string storeName;
  std::vector<Value> goods;
  long long count = 0;
  core::Money total;
};

struct RoadGoods {
  std::vector<RoadStore> stores;
  core::Money total;
  std::set<std::string> cartIds;
};

Value roadGoodsOfLine(const Value& source) {
  // A goods_spec that is missing or not an array becomes an empty array.
  const Value& spec = sys::member(source, "goods_spec");
  return Value{
      {"goods_id", sys::memberText(source, "goods_id")},       {"goods_name", sys::memberText(source, "goods_name")},
      {"goods_image", sys::memberText(source, "goods_image")}, {"goods_price", sys::memberText(source, "goods_price")},
      {"goods_num", sys::memberText(source, "goods_num")},     {"goods_spec", spec.is_array() ? spec : Value::array()}};
}

// The lines a request names; the error text when it names none or something unknown.
// Called with the demo's mutex held.
std::vector<RoadLine> roadLinesOf(const Server::Request& r, const ShopState& shop, const std::string& origin,
                                  std::string* error) {
  std::vector<RoadLine> lines;
  const std::string cartIds = requestField(r, "cart_ids");
  const std::string goodsId = requestField(r, "goods_id");
  const std::string paySn = requestField(r, "pay_sn");
  // The sources are tried in order: cart ids win over goods_id, which wins over pay_sn; only the
  // first one present is used.
  if (!splitCartIds(cartIds).empty()) {
    for (const std::string& id : splitCartIds(cartIds)) {
      const Value* found = nullptr;
      for (const Value& line : shop.cart) {
        // No break, so if two cart lines share an id the last one is taken.
        if (sys::memberText(line, "cart_id") == id) found = &line;
      }
      // One unknown cart id fails the whole request; no partial line list is returned.
      if (!found) {
        *error = "购物车中没有该商品";
        return {};
      }
      lines.push_back(
          {roadGoodsOfLine(*found), sys::memberText(*found, "store_id"), sys::memberText(*found, "store_name"), id});
    }
  } else if (!goodsId.empty()) {
    const CatalogueGoods* g = findCatalogueGoods(goodsId);
    const long long num = sys::intValueOfText(requestField(r, "goods_num"));
    if (!g) {
      *error = "商品不存在";
      return {};
    }
    // The count must lie between 1 and the goods' storage: with storage 5, a count of 0 or 6 fails
    // and 5 passes.
    if (num < 1 || num > sys::intValueOfText(g->goods_storage)) {
      *error = "库存不足";
      return {};
    }
    Value goods = goodsEntry(*g, origin);
    goods["goods_num"] = std::to_string(num);
    lines.push_back({roadGoodsOfLine(goods), g->store_id, g->store_name, ""});
  } else if (!paySn.empty()) {
    // Every order with this pay serial contributes its goods, each line tagged with that order's
    // store.
    for (const Value& order : shop.orders) {
      if (sys::memberText(order, "pay_sn") != paySn) continue;
      const Value& goods = sys::member(order, "order_goods");
      if (!goods.is_array()) continue;
      for (const Value& g : goods) {
        lines.push_back(
            {roadGoodsOfLine(g), sys::memberText(order, "store_id"), sys::memberText(order, "store_name"), ""});
      }
    }
    // No error is set when lines were found, so callers test the list rather than the text.
    if (lines.empty()) *error = "订单不存在";
  } else {
    *error = "请选择商品";
  }
  return lines;
}

RoadGoods roadGroup(const std::vector<RoadLine>& lines) {
  RoadGoods out;
  for (const RoadLine& line : lines) {
    RoadStore* store = nullptr;
    for (RoadStore& s : out.stores) {
      // Stores match on both id and name, and keep the order in which they first appear.
      if (s.storeId == line.storeId && s.storeName == line.storeName) store = &s;
    }
    if (!store) {
      out.stores.push_back({line.storeId, line.storeName, {}, 0, {}});
      store = &out.stores.back();
    }
    const long long num = sys::intValueOfText(sys::textValue(line.goods["goods_num"]));
    // Example: a line priced 12.50 with goods_num 2 adds 25 to its store and to the overall total;
    // a second line of that store at 3 with count 1 brings the store to 28 and a count of 3.
    const core::Money amount = core::Money::parse(sys::textValue(line.goods["goods_price"])).times(num);
    store->goods.push_back(line.goods);
    store->count += num;
    store->total += amount;
    out.total += amount;
    if (!line.cartId.empty()) out.cartIds.insert(line.cartId);
  }
  return out;
}

Value roadConfirmAddress(const ShopState& shop) {
  Value out = shop.address.is_object() ? shop.address : Value::object();
  // tel_phone is filled from mob_phone; a saved address that is not an object is replaced by an
  // empty one first.
  out["tel_phone"] = sys::memberText(out, "mob_phone");
  return out;
}

std::string roadNowText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string roadSerial(const char* prefix, long long n) {
  std::string digits = std::to_string(n);
  // Pads to eight digits: n = 42 gives the prefix followed by 00000042; a number of eight or more
  // digits is used as is.
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return prefix + digits;
}

Server::Response roadPage(int status, const std::string& title, const std::string& body) {
  return Server::Response::raw(status,
                               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                                   "</title></head><body>" + body + "</body></html>\n",
                               "text/html; charset=utf-8");
}

Server::Response confirmOrder(const Server::Request& r, ShopState& shop, const std::string& origin) {
  std::string error;
  const std::vector<RoadLine> lines = roadLinesOf(r, shop, origin, &error);
  // An empty line list always comes with the error text roadLinesOf() set; confirmation itself
  // changes nothing in the shopping state.
  if (lines.empty()) return DemoBackend::failure(error);
  const RoadGoods goods = roadGroup(lines);
  Value cart = Value::array();
  for (const RoadStore& s : goods.stores) {
    cart.push_back(Value{{"store_id", s.storeId},
                         {"store_name", s.storeName},
                         {"goods_num_total", std::to_string(s.count)},
                         {"goods_price_total", s.total.text()},
                         {"goods", s.goods}});
  }
  return DemoBackend::ok(
      Value{{"address", roadConfirmAddress(shop)}, {"cart", cart}, {"order_goods_price_total", goods.total.text()}});
}

// The orders of one store of a placing, awaiting payment, with one pay serial number.
Value placedOrder(ShopState& shop, const RoadStore& s, const std::string& paySn, const std::string& addTime) {
  Value orderGoods = Value::array();
  for (const Value& g : s.goods) {
    Value entry = g;
    entry.erase("goods_spec");
    orderGoods.push_back(std::move(entry));
  }
  // Each store's order takes the next order id and bumps the counter.
  const long long id = shop.nextOrderId++;
  return Value{{"order_id", std::to_string(id)},
               {"order_sn", roadSerial("2026", id)},
               {"pay_sn", paySn},
               {"order_state", "10"},
               {"add_time", addTime},
               {"order_amount", s.total.text()},
               {"store_id", s.storeId},
               {"store_name", s.storeName},
               {"order_goods", orderGoods}};
}

Server::Response placeOrder(const Server::Request& r, ShopState& shop, const std::string& origin) {
  std::string error;
  const std::vector<RoadLine> lines = roadLinesOf(r, shop, origin, &error);
  if (lines.empty()) return DemoBackend::failure(error);
  const RoadGoods goods = roadGroup(lines);
  // The pay serial is built from the counter before any order takes it, so it carries the same
  // number as the first order's id.
  const std::string paySn = roadSerial("8100", shop.nextOrderId);
  const std::string addTime = roadNowText();
  Value placed = Value::array();
  for (const RoadStore& s : goods.stores) placed.push_back(placedOrder(shop, s, paySn, addTime));
  // Newest first, in store order.
  shop.orders.insert(shop.orders.begin(), placed.begin(), placed.end());
  Value rest = Value::array();
  for (const Value& line : shop.cart) {
    // Only cart lines used by this placing are removed; goods bought by goods_id or pay serial
    // leave the cart as it is.
    if (!goods.cartIds.count(sys::memberText(line, "cart_id"))) rest.push_back(line);
  }
  shop.cart = std::move(rest);
  return DemoBackend::ok(Value{{"order", placed}, {"order_goods_price_total", goods.total.text()}}, "下单成功");
}

Server::Response payAddress(const Server::Request& r, ShopState& shop, const std::string& origin) {
  const std::string paySn = requestField(r, "pay_sn");
  const std::vector<Value*> orders = ordersOfPaySn(shop, paySn);
  if (orders.empty()) return DemoBackend::failure("订单不存在");
  if (const auto state = notAwaitingPayment(orders)) return DemoBackend::failure(*state);
  // The page key in the address lets the payment pages find this account's state without a
  // sign-in.
  return DemoBackend::ok(Value{{"url", origin + kPayPagePath + "?pay_sn=" + paySn + "&key=" + shop.pageKey}});
}

// The page of orders that are no longer to be paid: their state, and the way back.
Server::Response notPayablePage(const std::string& state, const std::string& origin) {
  return roadPage(200, state, "<p>" + state + "</p><p><a href=\"" + origin + kPayReturnPath + "\">返回商城</a></p>");
}

Server::Response payPage(const std::vector<Value*>& orders, const std::string& origin, const std::string& key) {
  if (orders.empty()) return roadPage(404, "订单不存在", "<p>订单不存在</p>");
  if (const auto state = notAwaitingPayment(orders)) return notPayablePage(*state, origin);
  core::Money total;
  // The amount due sums every order sharing the pay serial, whatever its state.
  for (const Value* order : orders) total += core::Money::of(sys::member(*order, "order_amount"));
  const std::string paySn = sys::textValue(sys::member(*orders.front(), "pay_sn"));
  return roadPage(200, "在线支付",
                  "<p>支付单号：" + paySn + "</p><p>应付金额：\u00A5" + total.text() + "</p><p><a href=\"" + origin +
                      kPayDonePath + "?pay_sn=" + paySn + "&key=" + key + "\">确认支付</a></p>");
}

Server::Response payDone(const std::vector<Value*>& orders, const std::string& origin, const std::string&) {
  if (orders.empty()) return roadPage(404, "订单不存在", "<p>订单不存在</p>");
  if (const auto state = notAwaitingPayment(orders)) return notPayablePage(*state, origin);
  const std::string paidAt = roadNowText();
  for (Value* order : orders) {
    // Only orders still awaiting payment change; others under the same serial keep their state.
    if (sys::memberText(*order, "order_state") != "10") continue;
    (*order)["order_state"] = "20";
    (*order)["payment_time"] = paidAt;
  }
  return roadPage(200, "支付成功", "<p>支付成功</p><p><a href=\"" + origin + kPayReturnPath + "\">返回商城</a></p>");
}

}  // namespace

std::vector<Value*> ordersOfPaySn(ShopState& shop, const std::string& paySn) {
  std::vector<Value*> found;
  // An empty serial finds nothing, so a page without pay_sn answers 404. The pointers point into
  // shop.orders and hold only until that vector changes.
  if (paySn.empty()) return found;
  for (Value& order : shop.orders) {
    if (sys::memberText(order, "pay_sn") == paySn) found.push_back(&order);
  }
  return found;
}

std::optional<std::string> notAwaitingPayment(const std::vector<Value*>& orders) {
  for (const Value* order : orders) {
    // One order awaiting payment is enough to allow payment.
    if (sys::memberText(*order, "order_state") == "10") return std::nullopt;
  }
  // Otherwise the first order's state picks the message; an empty list or an unlisted state gives
  // the generic one.
  const std::string state = orders.empty() ? "" : sys::memberText(*orders.front(), "order_state");
  if (state == "0") return "订单已取消";
  if (state == "20") return "订单已支付";
  if (state == "30") return "订单已发货";
  if (state == "40") return "订单已完成";
  return "订单不能支付";
}

void installOrderRoad(DemoBackend& demo) {
  const std::string origin = demo.origin();
  demo.onShop("app/goods/confirm",
              [origin](const Server::Request& r, ShopState& shop) { return confirmOrder(r, shop, origin); });
  demo.onShop("app/order/index",
              [origin](const Server::Request& r, ShopState& shop) { return placeOrder(r, shop, origin); });
}

void installPayment(DemoBackend& demo) {
  const std::string origin = demo.origin();
  demo.onShop("app/pay", [origin](const Server::Request& r, ShopState& shop) { return payAddress(r, shop, origin); });
  // The payment pages: the orders of the page's pay serial number, of the page's account.
  using Page = Server::Response (*)(const std::vector<Value*>&, const std::string&, const std::string&);
  auto pages = [origin](Page page) {
    return [origin, page](const Server::Request& r, ShopState* shop) {
      // No account for the page key: the page gets no orders and answers 404.
      if (!shop) return page({}, origin, "");
      return page(ordersOfPaySn(*shop, requestField(r, "pay_sn")), origin, shop->pageKey);
    };
  };
  demo.onPage(kPayPagePath, pages(payPage));
  demo.onPage(kPayDonePath, pages(payDone));
}

}  // namespace demo
