/*
 * Declares the row model as thin accessors over RootModel's key store. Each getter passes its own
 * key to textForKey, and each setter passes it to setValueForKey. A field and its key therefore
 * always share a name, odd spellings such as finnshed_time included. order_goods alone is read and
 * written as a Value rather than as text, since it carries nested goods objects. A row is built by
 * modelWithDic and may then be adjusted field by field through the setters.
 */
#pragma once
// The one row model of the order lists and of the confirmation's goods: an order (or a store
// group), one goods of it, or one option entry (规格) of a goods, each filled from one answer object.
// Fields hold exactly what the object gave under their keys; missing keys read as empty.
#include <memory>
#include <string>

#include "logic/core/model/RootModel.h"

namespace shopping {

// Inherits storage and filling from core::RootModel and adds only named accessors over it.
class AllGoodsOrders : public core::RootModel {
 public:
  // Defined in the source file, where it hands all twenty-two field keys to RootModel.
  AllGoodsOrders();
  // The usual way to get a row: a new one filled from a single answer object.
  static std::shared_ptr<AllGoodsOrders> modelWithDic(const Value& dic);

  std::string order_id() const { return textForKey("order_id"); }
  std::string store_name() const { return textForKey("store_name"); }
  std::string order_state() const { return textForKey("order_state"); }
  std::string order_sn() const { return textForKey("order_sn"); }
  std::string add_time() const { return textForKey("add_time"); }
  std::string payment_time() const { return textForKey("payment_time"); }
  std::string finnshed_time() const { return textForKey("finnshed_time"); }
  // Kept as text like every field here, so no rounding or number format is applied to the amount.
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
  // The four totals are separate keys from goods_num and goods_price; nothing here computes them
  // from other fields.
  std::string goods_num_total() const { return textForKey("goods_num_total"); }
  std::string goods_price_total() const { return textForKey("goods_price_total"); }
  std::string order_goods_price_total() const { return textForKey("order_goods_price_total"); }
  std::string order_goods_num_total() const { return textForKey("order_goods_num_total"); }

  // Write accessors, one per field.
  void setOrder_id(const std::string& v) { setValueForKey(v, "order_id"); }
  void setStore_name(const std::string& v) { setValueForKey(v, "store_name"); }
  void setOrder_state(const std::string& v) { setValueForKey(v, "order_state"); }
  void setOrder_sn(const std::string& v) { setValueForKey(v, "order_sn"); }
  void setAdd_time(const std::string& v) { setValueForKey(v, "add_time"); }
  void setPayment_time(const std::string& v) { setValueForKey(v, "payment_time"); }
  void setFinnshed_time(const std::string& v) { setValueForKey(v, "finnshed_time"); }
  void setOrder_amount(const std::string& v) { setValueForKey(v, "order_amount"); }
  // The only setter taking a Value, so a whole goods list can be put back as it came.
  void setOrder_goods(const Value& v) { setValueForKey(v, "order_goods"); }
  void setGoods_id(const std::string& v) { setValueForKey(v, "goods_id"); }
  void setGoods_name(const std::string& v) { setValueForKey(v, "goods_name"); }
  void setGoods_num(const std::string& v) { setValueForKey(v, "goods_num"); }
  void setGoods_salenum(const std::string& v) { setValueForKey(v, "goods_salenum"); }
  void setGoods_image(const std::string& v) { setValueForKey(v, "goods_image"); }
  void setGoods_price(const std::string& v) { setValueForKey(v, "goods_price"); }
  void setSp_name(const std::string& v) { setValueForKey(v, "sp_name"); }
  void setPay_sn(const std::string& v) { setValueForKey(v, "pay_sn"); }
  void setSp_value_name(const std::string& v) { setValueForKey(v, "sp_value_name"); }
  void setGoods_num_total(const std::string& v) { setValueForKey(v, "goods_num_total"); }
  void setGoods_price_total(const std::string& v) { setValueForKey(v, "goods_price_total"); }
  void setOrder_goods_price_total(const std::string& v) { setValueForKey(v, "order_goods_price_total"); }
  void setOrder_goods_num_total(const std::string& v) { setValueForKey(v, "order_goods_num_total"); }
};

}  // namespace shopping
