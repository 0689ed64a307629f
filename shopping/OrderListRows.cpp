/*
 * Splits the "data"."list" array of an order-list answer into two vectors of equal length: each
 * entry's order model at index i, and that entry's goods models at the same index. A missing or
 * non-array list gives empty rows. orderStateOf reads "order_state" as an int.
 */
#include "shopping/OrderListRows.h"

namespace shopping {

OrderListRows orderListRowsOf(const Value& answer) {
  OrderListRows rows;
  const Value& list = sys::member(sys::member(answer, "data"), "list");
  if (!list.is_array()) return rows;
  rows.orders.reserve(list.size());
  rows.goods.reserve(list.size());
  for (const Value& entry : list) {
    rows.orders.push_back(AllGoodsOrders::modelWithDic(entry));
    OrderGoods goods;
    const Value& orderGoods = sys::member(entry, "order_goods");
    if (orderGoods.is_array()) {
      goods.reserve(orderGoods.size());
      // The goods lines are built with the same model type as the orders.
      for (const Value& g : orderGoods) goods.push_back(AllGoodsOrders::modelWithDic(g));
    }
    rows.goods.push_back(std::move(goods));
  }
  return rows;
}

int orderStateOf(const AllGoodsOrders& order) {
  return static_cast<int>(sys::intValue(order.valueForKey("order_state")));
}

}  // namespace shopping
