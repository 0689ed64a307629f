#pragma once
// The one row model of the order lists and of the confirmation's goods: an order (or a store
// group), one goods of it, or one spec entry of a goods, each filled from one answer object.
// Fields hold exactly what the object gave under their keys; missing keys read as empty.
#include <memory>
#include <string>

#include "core/model/RootModel.h"

namespace shopping {

class AllGoodsOrders : public core::RootModel {
 public:
  AllGoodsOrders();
  static std::shared_ptr<AllGoodsOrders> modelWithDic(const Value& dic);

  std::string order_id() const { return textForKey("order_id"); }
  std::string store_name() const { return textForKey("store_name"); }
  std::string order_state() const { return textForKey("order_state"); }
  std::string order_sn() const { return textForKey("order_sn"); }
  std::string add_time() const { return textForKey("add_time"); }
  std::string payment_time() const { return textForKey("payment_time"); }
  std::string finnshed_time() const { return textForKey("finnshed_time"); }
  std::string order_amount() const { return textForKey("order_amount"); }
  // As received (a list of goods objects in the order-list answer).
  const Value& order_goods() const { return valueForKey("order_goods"); }
  std::string goods_id() const { return textForKey("goods_id"); }
  std::string goods_name() const { return textForKey("goods_name"); }
  std::string goods_num() const { return textForKey("goods_num"); }
  std::string goods_salenum() const { return textForKey("goods_salenum"); }
  std::string goods_image() const { return textForKey("goods_image"); }
  std::string goods_price() const { return textForKey("goods_price"); }
  std::string sp_name() const { return textForKey("sp_name"); }
  std::string pay_sn() const { return textForKey("pay_sn"); }
  std::string sp_value_name() const { return textForKey("sp_value_name"); }
  std::string goods_num_total() const { return textForKey("goods_num_total"); }
  std::string goods_price_total() const { return textForKey("goods_price_total"); }
  std::string order_goods_price_total() const { return textForKey("order_goods_price_total"); }
  std::string order_goods_num_total() const { return textForKey("order_goods_num_total"); }
};

}  // namespace shopping
