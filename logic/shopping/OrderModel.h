#pragma once
// An order's own values in the order detail, named after the back end's keys.
#include <memory>
#include <string>

#include "logic/core/model/RootModel.h"

namespace shopping {

class OrderModel : public core::RootModel {
 public:
  OrderModel()
      : RootModel({"add_time", "address", "area_info", "buyer_id", "close_order", "finnshed_time", "mob_phone",
                   "order_amount", "order_id", "order_sn", "pay_sn", "order_state", "payment_time", "store_name",
                   "order_goods_price_total", "order_goods_num_total"}) {}
  static std::shared_ptr<OrderModel> modelWithDic(const Value& dic) {
    auto model = std::make_shared<OrderModel>();
    model->initWithDic(dic);
    return model;
  }
  void initWithDic(const Value& dic) { setValuesForKeysWithDictionary(dic); }

  std::string add_time() const { return textForKey("add_time"); }
  std::string address() const { return textForKey("address"); }
  std::string area_info() const { return textForKey("area_info"); }
  std::string buyer_id() const { return textForKey("buyer_id"); }
  std::string close_order() const { return textForKey("close_order"); }
  std::string finnshed_time() const { return textForKey("finnshed_time"); }
  std::string mob_phone() const { return textForKey("mob_phone"); }
  std::string order_amount() const { return textForKey("order_amount"); }
  std::string order_id() const { return textForKey("order_id"); }
  std::string order_sn() const { return textForKey("order_sn"); }
  std::string pay_sn() const { return textForKey("pay_sn"); }
  std::string order_state() const { return textForKey("order_state"); }
  std::string payment_time() const { return textForKey("payment_time"); }
  std::string store_name() const { return textForKey("store_name"); }
  std::string order_goods_price_total() const { return textForKey("order_goods_price_total"); }
  std::string order_goods_num_total() const { return textForKey("order_goods_num_total"); }
};

}  // namespace shopping
