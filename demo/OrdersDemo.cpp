// Demo orders: the order lists ("app/User/my_order", paged, by state), the order detail, cancel
// and confirm-receipt. The orders live in the shared shopping state, seeded here; placing an
// order elsewhere adds to the same list.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "demo/AddressDemo.h"
#include "demo/CatalogueData.h"
#include "demo/CatalogueGoodsDemo.h"
#include "demo/DemoBackend.h"
#include "demo/OrderRoadDemo.h"
#include "logic/core/money/Money.h"

namespace demo {

namespace {

// Seeds the shared orders from a fixed table and serves the order list, detail, cancel and
// confirm-receipt calls on them. seededOrders turns each seed row into an order object through
// findCatalogueGoods and goodsLine and sums its amount with amountOf. installOrders appends those
// orders under the demo mutex and moves nextOrderId past the seeded ids, so orders placed later
// get fresh ids. The handlers receive the ShopState through onShop: the list filters by
// order_state and shows five orders a page, while the detail and the state changes pick orders by
// pay_sn.
constexpr long long kOrdersPageSize = 5;

// One goods line of a seed order: a catalogue goods id, looked up with findCatalogueGoods, and how
// many pieces were ordered.
struct SeedLine {
  const char* goodsId;
  int num;
};

// state becomes the order_state text (0, 10, 20, 30 and 40 appear below; cancel moves 10 to 0 and
// confirm-receipt moves 30 to 40), and addTime is copied unchanged.
struct SeedOrder {
  int state;
  const char* addTime;
  std::vector<SeedLine> lines;
};

// Newest first; every state, one-goods and several-goods orders, and one pay serial number that
// covers two orders (two stores paid together).
const std::vector<SeedOrder>& seedOrders() {
  // Built once on first use. Row i becomes order id seed.size() - i, so with these 26 rows the
  // first row gets id 26 and the last gets id 1.
  static const std::vector<SeedOrder> seed = {
      {10, "2026-12-13 20:15:02", {{"1", 1}}},
      {10, "2026-12-13 09:41:37", {{"4", 2}, {"5", 1}, {"9", 1}}},
      {20, "2026-12-12 18:03:55", {{"6", 1}}},
      {30, "2026-12-12 11:26:10", {{"7", 6}, {"8", 1}}},
      {40, "2026-12-11 16:47:21", {{"2", 1}}},
      {0, "2026-12-11 08:12:44", {{"3", 1}, {"5", 2}}},
      {10, "2026-12-10 21:30:19", {{"9", 2}}},
      {20, "2026-12-10 14:05:08", {{"1", 1}, {"2", 1}}},
      {30, "2026-12-09 19:58:33", {{"4", 1}}},
      {40, "2026-12-09 10:22:47", {{"5", 3}, {"6", 1}, {"7", 2}, {"8", 1}}},
      {10, "2026-12-08 17:44:12", {{"6", 2}}},
      {20, "2026-12-08 09:09:09", {{"7", 1}}},
      {30, "2026-12-07 15:36:50", {{"2", 2}, {"3", 1}}},
      {40, "2026-12-07 08:55:16", {{"9", 1}}},
      {10, "2026-12-06 20:02:28", {{"1", 2}, {"4", 1}}},
      {20, "2026-12-06 12:48:39", {{"5", 1}}},
      {30, "2026-12-05 18:17:05", {{"8", 2}}},
      {0, "2026-12-05 10:31:57", {{"4", 1}}},
      {10, "2026-12-04 16:26:43", {{"3", 1}}},
      {20, "2026-12-04 09:14:22", {{"6", 1}, {"9", 1}, {"1", 1}}},
      {30, "2026-12-03 19:40:31", {{"5", 2}}},
      {40, "2026-12-03 11:03:14", {{"7", 3}, {"2", 1}}},
      {10, "2026-12-02 15:52:06", {{"8", 1}}},
      {20, "2026-12-02 08:37:48", {{"4", 2}}},
      {30, "2026-12-01 17:25:35", {{"1", 1}, {"6", 1}}},
      {40, "2026-12-01 09:18:27", {{"3", 2}}},
  };
  return seed;
}

// One order_goods entry: goods_num is num as decimal text, and the catalogue picture is turned
// into a full address against origin.
Value goodsLine(const CatalogueGoods& g, int num, const std::string& origin) {
  return Value{{"goods_id", g.goods_id},
               {"goods_name", g.goods_name},
               {"goods_num", std::to_string(num)},
               {"goods_image", cataloguePictureUrl(origin, g.image)},
               {"goods_price", g.goods_price}};
}

// Adds price times goods_num over order_goods, e.g. a price of "12.50" with goods_num "2" adds
// 25.00. An order without an order_goods array gives the default-constructed Money.
core::Money amountOf(const Value& order) {
  core::Money total;
  const Value& goods = sys::member(order, "order_goods");
  if (!goods.is_array()) return total;
  for (const Value& g : goods) {
    total += core::Money::of(sys::member(g, "goods_price")).times(sys::intValue(sys::member(g, "goods_num")));
  }
  return total;
}

Value seededOrders(const std::string& origin) {
  Value orders = Value::array();
  const auto& seed = seedOrders();
  for (size_t i = 0; i < seed.size(); ++i) {
    // Example: with 26 rows, i = 0 gives id 26, order_sn 8000000026 and pay_sn 7100000026.
    const long long id = static_cast<long long>(seed.size() - i);
    Value goods = Value::array();
    std::string storeName;
    for (const SeedLine& line : seed[i].lines) {
      const CatalogueGoods* g = findCatalogueGoods(line.goodsId);
      // Goods ids missing from the catalogue are skipped. An order whose ids are all missing keeps
      // an empty goods list, an empty store_name and a zero amount.
      if (!g) continue;
      // The store name comes from the first goods that is found; later lines do not change it.
      if (storeName.empty()) storeName = g->store_name;
      goods.push_back(goodsLine(*g, line.num, origin));
    }
    Value order = {{"order_id", std::to_string(id)},
                   {"order_sn", std::to_string(8000000000LL + id)},
                   {"pay_sn", std::to_string(7100000000LL + id)},
                   {"order_state", std::to_string(seed[i].state)},
                   {"add_time", seed[i].addTime},
                   {"store_name", storeName},
                   {"order_goods", goods}};
    // The amount is set only after the object exists, because amountOf reads order_goods from it.
    order["order_amount"] = amountOf(order).text();
    orders.push_back(std::move(order));
  }
  // The two newest orders awaiting payment were placed together: one pay serial number.
  orders[1]["pay_sn"] = orders[0]["pay_sn"];
  return orders;
}

// An empty filter keeps every order; otherwise the state text must match exactly, so "10" matches
// but " 10" does not.
bool inFilter(const Value& order, const std::string& filter) {
  return filter.empty() || sys::memberText(order, "order_state") == filter;
}

DemoBackend::Response orderList(const DemoBackend::Request& r, ShopState& shop) {
  const std::string filter = requestField(r, "order_state");
  const long long page = requestedPage(r);
  std::vector<Value> shown;
  // Matching orders are copied in stored order, newest first, before paging.
  for (const Value& order : shop.orders) {
    if (inFilter(order, filter)) shown.push_back(order);
  }
  Value list = Value::array();
  for (Value& order : pageOf(shown, page, kOrdersPageSize)) list.push_back(std::move(order));
  // The page count comes from the matching orders only: e.g. filter "10" over the 26 seeded orders
  // gives 7 matches, and pageAmount receives 7 and 5.
  const long long amount = pageAmount(static_cast<long long>(shown.size()), kOrdersPageSize);
  return DemoBackend::ok(Value{{"page", std::to_string(page)}, {"pageamount", std::to_string(amount)}, {"list", list}});
}

// Collects every order of the request's pay_sn into "order". An empty pay_sn matches nothing and
// gets the failure answer.
DemoBackend::Response orderDetails(const DemoBackend::Request& r, ShopState& shop) {
  const std::string paySn = requestField(r, "pay_sn");
  Value data = Value::object();
  Value orders = Value::array();
  core::Money total;
  long long pieces = 0;
  for (const Value& order : shop.orders) {
    if (paySn.empty() || sys::memberText(order, "pay_sn") != paySn) continue;
    // The top-level fields are copied once, from the first match. For the shared pay_sn of the two
    // newest seeds, order_id and the other copied fields are those of order 26.
    if (orders.empty()) {
      for (const char* key :
           {"add_time", "order_amount", "order_id", "order_sn", "pay_sn", "order_state", "store_name"}) {
        data[key] = sys::member(order, key);
      }
    }
    // total adds each order's stored order_amount, so a pay serial number covering two stores
    // shows their combined sum; pieces counts goods_num over all of its goods.
    total += core::Money::of(sys::member(order, "order_amount"));
    const Value& goods = sys::member(order, "order_goods");
    if (goods.is_array()) {
      for (const Value& g : goods) pieces += sys::intValue(sys::member(g, "goods_num"));
    }
    orders.push_back(Value{{"order_id", sys::member(order, "order_id")},
                           {"store_name", sys::member(order, "store_name")},
                           {"goods", goods.is_array() ? goods : Value::array()}});
  }
  if (orders.empty()) return DemoBackend::failure("订单不存在");
  // A non-object address is replaced by an empty object, so the three lookups below read from an
  // object.
  const Value address = shop.address.is_object() ? shop.address : Value::object();
  data["buyer_id"] = shop.userId;
  data["area_info"] = sys::member(address, "area_info");
  data["address"] = sys::member(address, "address");
  data["mob_phone"] = sys::member(address, "mob_phone");
  data["order_goods_price_total"] = total.text();
  data["order_goods_num_total"] = std::to_string(pieces);
  data["address_info"] = address;
  data["order"] = orders;
  return DemoBackend::ok(data, "获取订单详情成功");
}

// Moves every order of the pay serial number from one state to another.
Value changeStateOf(ShopState& shop, const std::string& paySn, const std::string& from, const std::string& to,
                    const std::string& done, const std::string& refused) {
  // Only orders of the serial that are in state `from` change. done is answered when at least one
  // moved; refused is answered when none did, including for an empty pay_sn.
  int changed = 0;
  for (Value& order : shop.orders) {
    if (paySn.empty() || sys::memberText(order, "pay_sn") != paySn) continue;
    if (sys::memberText(order, "order_state") != from) continue;
    order["order_state"] = to;
    ++changed;
  }
  return changed > 0 ? DemoBackend::ok(Value::array(), done) : DemoBackend::failure(refused);
}

DemoBackend::ShopHandler changeState(const std::string& from, const std::string& to, const std::string& done,
                                     const std::string& refused) {
  // The four texts are captured by value, so the handler keeps its own copies after changeState
  // returns.
  return [=](const DemoBackend::Request& r, ShopState& shop) -> DemoBackend::Response {
    return changeStateOf(shop, requestField(r, "pay_sn"), from, to, done, refused);
  };
}

// Cancels the orders of a pay serial number while they await payment; otherwise says their state.
DemoBackend::Response cancelOrder(const DemoBackend::Request& r, ShopState& shop) {
  // The state check comes first, so cancelling an already paid or cancelled serial answers with
  // its state from notAwaitingPayment instead of the plain refusal.
  const std::vector<Value*> orders = ordersOfPaySn(shop, requestField(r, "pay_sn"));
  if (orders.empty()) return DemoBackend::failure("该订单不能取消");
  if (const auto state = notAwaitingPayment(orders)) return DemoBackend::failure(*state);
  return changeStateOf(shop, requestField(r, "pay_sn"), "10", "0", "取消订单成功", "该订单不能取消");
}

}  // namespace

// Seeding holds the demo mutex because the orders are shared. The max keeps a nextOrderId that is
// already past 27, and otherwise sets it to 27 for the 26 seeded ids. Routes are registered after
// the lock is released.
void installOrders(DemoBackend& demo) {
  {
    std::lock_guard<std::mutex> lock(demo.mutex());
    Value seeded = seededOrders(demo.origin());
    for (Value& order : seeded) demo.shop().orders.push_back(std::move(order));
    demo.shop().nextOrderId =
        std::max<long long>(demo.shop().nextOrderId, static_cast<long long>(seedOrders().size()) + 1);
  }
  demo.onShop("app/User/my_order", orderList);
  demo.onShop("app/User/my_order_details", orderDetails);
  demo.onShop("app/User/cancel_order", cancelOrder);
  // Only orders in "30" move to "40"; for any other state the answer is the refusal.
  demo.onShop("app/User/confirm_receipt", changeState("30", "40", "确认收货成功", "该订单不能确认收货"));
}

}  // namespace demo
