/*
 * Hands the model's twenty-two field keys to RootModel in the constructor. It also builds filled
 * rows from answer objects, one new row per object.
 */
#include "logic/shopping/AllGoodsOrders.h"

namespace shopping {

AllGoodsOrders::AllGoodsOrders()
    : RootModel({"order_id",
                 "store_name",
                 "order_state",
                 "order_sn",
                 "add_time",
                 "payment_time",
                 "finnshed_time",
                 "order_amount",
                 "order_goods",
                 "goods_id",
                 "goods_name",
                 "goods_num",
                 "goods_salenum",
                 "goods_image",
                 "goods_price",
                 "sp_name",
                 "pay_sn",
                 "sp_value_name",
                 "goods_num_total",
                 "goods_price_total",
                 "order_goods_price_total",
                 "order_goods_num_total"}) {}

// Each call gives a new row, filled from dic by RootModel's setValuesForKeysWithDictionary and
// handed out behind a shared pointer.
std::shared_ptr<AllGoodsOrders> AllGoodsOrders::modelWithDic(const Value& dic) {
  auto row = std::make_shared<AllGoodsOrders>();
  row->setValuesForKeysWithDictionary(dic);
  return row;
}

}  // namespace shopping
