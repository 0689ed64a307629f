#pragma once
// The demo's shared shopping state: what the cart, the order road, the order lists, the address,
// favourites and footprint calls read and change together. Lock demo.mutex() around every use.
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace demo {

struct ShopState {
  // Cart lines, in the order they were added. Each an object with at least "cart_id",
  // "goods_id", "goods_name", "goods_image", "goods_price" (decimal text), "goods_num",
  // "goods_storage", "store_id", "store_name" and, when the goods has one, "goods_spec".
  Value cart = Value::array();
  long long nextCartId = 11;
  // Orders, newest first, each shaped as an object of the order list ("order_id", "order_sn",
  // "pay_sn", "order_state", "add_time", "order_amount", "store_name", "order_goods": [ goods
  // objects with "goods_id", "goods_name", "goods_num", "goods_image", "goods_price" ]).
  Value orders = Value::array();
  long long nextOrderId = 1;
  // The receiving address: an object with "address_id", "true_name", "mob_phone", "area_info",
  // "address", "member_name" and the region ids the editor saves.
  Value address = Value::object();
  // Goods ids, newest first.
  std::vector<std::string> favourites;
  std::vector<std::string> footprints;
};

}  // namespace demo
