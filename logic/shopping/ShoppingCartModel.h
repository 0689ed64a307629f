#pragma once
// One row of the cart as the back end describes it: a store (its totals), a goods of the store,
// or one option (规格) of a goods. Filled key by key; keys it does not declare are ignored and
// asking for one answers null.
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace shopping {

class ShoppingCartModel {
 public:
  static std::shared_ptr<ShoppingCartModel> modelWithDic(const Value& dic);
  // Fills the declared keys of an object; anything else fills nothing.
  void initWithDic(const Value& dic);

  // A declared key takes the value's text form (null as ""); others are ignored.
  void setValueForKey(const Value& value, const std::string& key);
  // The declared text, or null for a key that names no text.
  Value valueForKey(const std::string& key) const;

  std::string address;
  std::string address_id;
  std::string cart_id;
  std::string goods_commonid;
  std::string store_id;
  std::string store_name;
  std::string goods_state;
  std::string goods_id;
  std::string goods_name;
  std::string goods_price;
  std::string goods_num;
  std::string goods_image;
  std::string sp_value_name;
  std::string sp_name;
  std::string goods_num_total;
  std::string goods_price_total;
  std::string goods_storage;
  bool isSelected = false;
  int allGoods = 0;
};

// A selection flag record; nothing creates it.
class ShoppingCartSelectModel {
 public:
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected) { isSelected_ = selected; }

 private:
  bool isSelected_ = false;
};

}  // namespace shopping
