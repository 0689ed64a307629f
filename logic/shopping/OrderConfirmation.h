#pragma once
// What the order confirmation reads from its two answers: the receiver, the stores with their
// goods and options and the total of "app/goods/confirm", and the placed order of "app/order/index".
// Plain data and texts; the screen only shows them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace shopping {

class AllGoodsOrders;
using OrderRows = std::vector<std::shared_ptr<AllGoodsOrders>>;

class OrderConfirmation {
 public:
  // Reads the "data" of a confirmation answer. Whatever is missing or of another shape reads
  // as empty: no address gives empty texts, no "cart" list no stores, no "goods" list no rows.
  static OrderConfirmation fromData(const Value& data);

  // "data"."address": "area_info", "tel_phone", "true_name" and "address".
  const std::string& addressStr() const { return addressStr_; }
  const std::string& phoneNum() const { return phoneNum_; }
  const std::string& shoppingName() const { return shoppingName_; }
  const std::string& streetAddress() const { return streetAddress_; }
  // The receiver's name directly followed by the phone number.
  std::string receiverText() const { return shoppingName_ + phoneNum_; }
  // The region text directly followed by the street address.
  std::string addressText() const { return addressStr_ + streetAddress_; }
  // "￥", "data"."order_goods_price_total" as it arrives, then "元".
  std::string totalText() const;

  // One row per store, in answer order.
  const OrderRows& dataArray() const { return stores_; }
  // Per store (same index), its goods rows.
  const std::vector<OrderRows>& sectionStateArray() const { return goods_; }
  // One list of option rows per goods, store by store and goods by goods.
  const std::vector<OrderRows>& goodsSpecArray() const { return specs_; }

  int numberOfSections() const { return static_cast<int>(stores_.size()); }
  int numberOfRows(int section) const;
  // Null out of range.
  const AllGoodsOrders* store(int section) const;
  const AllGoodsOrders* goods(int section, int row) const;
  // The option rows of the goods at (section, row); empty out of range.
  const OrderRows& specs(int section, int row) const;

 private:
  std::string addressStr_, phoneNum_, shoppingName_, streetAddress_, total_;
  OrderRows stores_;
  std::vector<OrderRows> goods_;
  std::vector<OrderRows> specs_;
  std::vector<size_t> firstSpec_;  // per store: index in specs_ of its first goods
};

// A goods' option line: per entry its name, ":", its value name and ten blanks, joined without
// separator; the walk stops at the first entry whose name is empty.
std::string specLine(const OrderRows& specs);
// A store section's footer texts: "商品共", the goods count as it arrives, "件，合计：", and
// "￥" with the store's total in two decimals (exact).
std::string storeCountText(const AllGoodsOrders& store);
std::string storeMoneyText(const AllGoodsOrders& store);

// The placed order an "app/order/index" answer of code 1 describes.
struct PlacedOrder {
  std::string pay_sn;                   // of the last entry of "data"."order" that carries one
  std::string order_goods_price_total;  // "data"."order_goods_price_total", as text
};
// Null when "data"."order" has no entry carrying a non-empty "pay_sn" or the total is missing.
std::optional<PlacedOrder> placedOrderFrom(const Value& answer);

}  // namespace shopping
