#pragma once
// The orders of an order-list answer as rows: one order row per object of "list" inside "data",
// and beside it, at the same index, the goods rows of its "order_goods" list.
#include <memory>
#include <vector>

#include "logic/shopping/AllGoodsOrders.h"
#include "platform/foundation/Value.h"

namespace shopping {

using OrderGoods = std::vector<std::shared_ptr<AllGoodsOrders>>;

// Order states as the back end sends them in "order_state".
enum OrderState : int {
  kOrderCancelled = 0,
  kOrderAwaitingPayment = 10,
  kOrderAwaitingShipment = 20,
  kOrderAwaitingReceipt = 30,
  kOrderCompleted = 40,
};

struct OrderListRows {
  std::vector<std::shared_ptr<AllGoodsOrders>> orders;
  std::vector<OrderGoods> goods;  // always as long as orders
};

// Rows of the answer, in answer order; a missing or malformed list gives none, a missing or
// malformed "order_goods" an empty goods list.
OrderListRows orderListRowsOf(const Value& answer);

// The integer value of the row's "order_state" (0 when it is no number).
int orderStateOf(const AllGoodsOrders& order);

}  // namespace shopping
