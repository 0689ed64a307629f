/*
 * A goods model that adds storage, quantity, paid price, store and order keys to the goods keys of
 * GoodsEntryModel, each read back as text through textForKey. The extra keys are declared in the
 * constructor. The setters write through setValueForKey under the same key names that the
 * inherited getters read, so setGoods_price followed by goods_price returns the text just set.
 */
#pragma once
// One goods as the back end describes it. Used by the goods list, the categories page and the
// order detail.
#include <string>

#include "logic/catalogue/GoodsEntryModel.h"

namespace catalogue {

class GoodsModel : public GoodsEntryModel {
 public:
  GoodsModel();

  std::string goods_storage() const { return textForKey("goods_storage"); }
  std::string goods_num() const { return textForKey("goods_num"); }
  std::string goods_pay_price() const { return textForKey("goods_pay_price"); }
  std::string store_id() const { return textForKey("store_id"); }
  std::string store_name() const { return textForKey("store_name"); }
  std::string order_id() const { return textForKey("order_id"); }
  std::string rec_id() const { return textForKey("rec_id"); }

  void setGoods_id(const std::string& v) { setValueForKey(v, "goods_id"); }
  void setGoods_name(const std::string& v) { setValueForKey(v, "goods_name"); }
  void setGoods_image(const std::string& v) { setValueForKey(v, "goods_image"); }
  void setGoods_price(const std::string& v) { setValueForKey(v, "goods_price"); }
  void setGoods_salenum(const std::string& v) { setValueForKey(v, "goods_salenum"); }
  void setGoods_num(const std::string& v) { setValueForKey(v, "goods_num"); }
};

}  // namespace catalogue
