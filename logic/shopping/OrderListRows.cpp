#include "logic/shopping/OrderListRows.h"

#include "logic/core/paging/AnswerList.h"

namespace shopping {

OrderListRows orderListRowsOf(const Value& answer) {
  OrderListRows rows;
  const Value& list = core::answerList(answer, "list");
  rows.orders.reserve(list.size());
  rows.goods.reserve(list.size());
  for (const Value& entry : list) {
    rows.orders.push_back(AllGoodsOrders::modelWithDic(entry));
    OrderGoods goods;
    const Value& orderGoods = sys::member(entry, "order_goods");
    if (orderGoods.is_array()) core::appendModels(goods, orderGoods, &AllGoodsOrders::modelWithDic);
    rows.goods.push_back(std::move(goods));
  }
  return rows;
}

int orderStateOf(const AllGoodsOrders& order) {
  return static_cast<int>(sys::intValue(order.valueForKey("order_state")));
}

}  // namespace shopping
