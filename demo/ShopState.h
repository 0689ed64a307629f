#pragma once
// The demo's shared shopping state: what the cart, the order road, the order lists, the address,
// favourites and footprint calls read and change together. Lock demo.mutex() around every use.
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace demo {

// One account's shopping state.
struct ShopState {
  std::string userId;
  std::string pageKey;  // the account's DemoUser::pageKey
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
  // The goods page's add-to-cart links: the serial the next page gives its link, and what each
  // link followed did, so that a page loaded again (back, reload) adds nothing more.
  long long nextCartLink = 1;
  std::map<long long, std::string> cartLinks;
};

}  // namespace demo
