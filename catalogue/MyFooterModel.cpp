/*
 * Fills a footprint record from a back-end dictionary by key. field maps the five known keys to
 * their strings, and both setValueForKey and valueForKey go through it, so an unknown key is
 * dropped on write and reads back as null.
 */
#include "catalogue/MyFooterModel.h"

namespace catalogue {

std::shared_ptr<MyFooterModel> MyFooterModel::modelWithDic(const Value& dic) {
  return std::make_shared<MyFooterModel>(dic);
}

void MyFooterModel::initWithDic(const Value& dic) {
  // A value that is not an object leaves every field unchanged.
  if (!dic.is_object()) return;
  for (auto it = dic.begin(); it != dic.end(); ++it) setValueForKey(it.value(), it.key());
}

std::string* MyFooterModel::field(const std::string& key) {
  if (key == "goods_id") return &goods_id_;
  if (key == "goods_name") return &goods_name_;
  if (key == "goods_price") return &goods_price_;
  if (key == "goods_image") return &goods_image_;
  if (key == "goods_commonid") return &goods_commonid_;
  return nullptr;
}

void MyFooterModel::setValueForKey(const Value& value, const std::string& key) {
  if (std::string* f = field(key)) *f = sys::textValue(value);
}

Value MyFooterModel::valueForKey(const std::string& key) const {
  if (std::string* f = const_cast<MyFooterModel*>(this)->field(key)) return *f;
  return nullptr;
}

}  // namespace catalogue
