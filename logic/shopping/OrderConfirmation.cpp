#include "logic/shopping/OrderConfirmation.h"

#include "logic/core/money/Money.h"
#include "logic/core/paging/AnswerList.h"
#include "logic/shopping/AllGoodsOrders.h"

namespace shopping {

namespace {

const OrderRows& noConfirmRows() {
  static const OrderRows empty;
  return empty;
}

}  // namespace

OrderConfirmation OrderConfirmation::fromData(const Value& data) {
  OrderConfirmation c;
  const Value& address = sys::member(data, "address");
  c.addressStr_ = sys::memberText(address, "area_info");
  c.phoneNum_ = sys::memberText(address, "tel_phone");
  c.shoppingName_ = sys::memberText(address, "true_name");
  c.streetAddress_ = sys::memberText(address, "address");
  c.total_ = sys::memberText(data, "order_goods_price_total");
  for (const Value& storeObject : core::memberList(data, "cart")) {
    c.stores_.push_back(AllGoodsOrders::modelWithDic(storeObject));
    c.firstSpec_.push_back(c.specs_.size());
    OrderRows goodsRows;
    for (const Value& goodsObject : core::memberList(storeObject, "goods")) {
      goodsRows.push_back(AllGoodsOrders::modelWithDic(goodsObject));
      OrderRows specRows;
      for (const Value& specObject : core::memberList(goodsObject, "goods_spec")) {
        specRows.push_back(AllGoodsOrders::modelWithDic(specObject));
      }
      c.specs_.push_back(std::move(specRows));
    }
    c.goods_.push_back(std::move(goodsRows));
  }
  return c;
}

std::string OrderConfirmation::totalText() const { return "\uFFE5" + total_ + "元"; }

int OrderConfirmation::numberOfRows(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(goods_[static_cast<size_t>(section)].size());
}

const AllGoodsOrders* OrderConfirmation::store(int section) const {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  return stores_[static_cast<size_t>(section)].get();
}

const AllGoodsOrders* OrderConfirmation::goods(int section, int row) const {
  if (row < 0 || row >= numberOfRows(section)) return nullptr;
  return goods_[static_cast<size_t>(section)][static_cast<size_t>(row)].get();
}

const OrderRows& OrderConfirmation::specs(int section, int row) const {
  if (row < 0 || row >= numberOfRows(section)) return noConfirmRows();
  const size_t index = firstSpec_[static_cast<size_t>(section)] + static_cast<size_t>(row);
  return index < specs_.size() ? specs_[index] : noConfirmRows();
}

std::string specLine(const OrderRows& specs) {
  std::string line;
  for (const auto& spec : specs) {
    if (!spec || spec->sp_name().empty()) break;
    line += spec->sp_name() + ":" + spec->sp_value_name() + "          ";
  }
  return line;
}

std::string storeCountText(const AllGoodsOrders& store) { return "商品共" + store.goods_num_total() + "件，合计："; }

std::string storeMoneyText(const AllGoodsOrders& store) {
  return "\uFFE5" + core::Money::of(store.valueForKey("goods_price_total")).text();
}

std::optional<PlacedOrder> placedOrderFrom(const Value& answer) {
  const Value& data = sys::member(answer, "data");
  const Value& total = sys::member(data, "order_goods_price_total");
  if (!total.is_string() && !total.is_number()) return std::nullopt;
  const Value& orders = core::memberList(data, "order");
  for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
    const std::string paySn = sys::memberText(*it, "pay_sn");
    if (!paySn.empty()) return PlacedOrder{paySn, sys::textValue(total)};
  }
  return std::nullopt;
}

}  // namespace shopping
