#pragma once
// The summary of a placed order that the confirmation hands to the order-placed page; filled by
// key from a dictionary (undeclared keys are ignored).
#include <string>

#include "logic/core/model/RootModel.h"

namespace shopping {

class OrderOverModel : public core::RootModel {
 public:
  OrderOverModel() : RootModel({"userName_phone", "user_address", "pay_sn", "order_goods_price_total"}) {}

  std::string userName_phone() const { return textForKey("userName_phone"); }
  std::string user_address() const { return textForKey("user_address"); }
  std::string pay_sn() const { return textForKey("pay_sn"); }
  std::string order_goods_price_total() const { return textForKey("order_goods_price_total"); }
};

}  // namespace shopping
