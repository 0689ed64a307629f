/*
 * Keeps the five shared goods keys of a favourite or footprint as text. initWithDic offers every
 * answer key to setValueForKey, which looks it up through the virtual field method, so a
 * subclass's extra keys are filled and keys with no field are dropped.
 */
#include "logic/catalogue/GoodsRecordModel.h"

namespace catalogue {

void GoodsRecordModel::initWithDic(const Value& dic) {
  if (!dic.is_object()) return;
  for (auto it = dic.begin(); it != dic.end(); ++it) setValueForKey(it.value(), it.key());
}

std::string* GoodsRecordModel::field(const std::string& key) {
  if (key == "goods_id") return &goods_id_;
  if (key == "goods_name") return &goods_name_;
  if (key == "goods_price") return &goods_price_;
  if (key == "goods_image") return &goods_image_;
  if (key == "goods_commonid") return &goods_commonid_;
  return nullptr;
}

void GoodsRecordModel::setValueForKey(const Value& value, const std::string& key) {
  if (std::string* f = field(key)) *f = sys::textValue(value);
}

Value GoodsRecordModel::valueForKey(const std::string& key) const {
  if (std::string* f = const_cast<GoodsRecordModel*>(this)->field(key)) return *f;
  return nullptr;
}

}  // namespace catalogue
