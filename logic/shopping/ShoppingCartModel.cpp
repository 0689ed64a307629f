#include "logic/shopping/ShoppingCartModel.h"

#include <string_view>

namespace shopping {

namespace {

struct CartModelKey {
  std::string_view key;
  std::string ShoppingCartModel::*field;
};

constexpr CartModelKey kCartModelKeys[] = {
    {"address", &ShoppingCartModel::address},
    {"address_id", &ShoppingCartModel::address_id},
    {"cart_id", &ShoppingCartModel::cart_id},
    {"goods_commonid", &ShoppingCartModel::goods_commonid},
    {"store_id", &ShoppingCartModel::store_id},
    {"store_name", &ShoppingCartModel::store_name},
    {"goods_state", &ShoppingCartModel::goods_state},
    {"goods_id", &ShoppingCartModel::goods_id},
    {"goods_name", &ShoppingCartModel::goods_name},
    {"goods_price", &ShoppingCartModel::goods_price},
    {"goods_num", &ShoppingCartModel::goods_num},
    {"goods_image", &ShoppingCartModel::goods_image},
    {"sp_value_name", &ShoppingCartModel::sp_value_name},
    {"sp_name", &ShoppingCartModel::sp_name},
    {"goods_num_total", &ShoppingCartModel::goods_num_total},
    {"goods_price_total", &ShoppingCartModel::goods_price_total},
    {"goods_storage", &ShoppingCartModel::goods_storage},
};

std::string ShoppingCartModel::*cartModelField(std::string_view key) {
  for (const auto& k : kCartModelKeys)
    if (k.key == key) return k.field;
  return nullptr;
}

}  // namespace

std::shared_ptr<ShoppingCartModel> ShoppingCartModel::modelWithDic(const Value& dic) {
  auto model = std::make_shared<ShoppingCartModel>();
  model->initWithDic(dic);
  return model;
}

void ShoppingCartModel::initWithDic(const Value& dic) {
  if (!dic.is_object()) return;
  for (auto it = dic.begin(); it != dic.end(); ++it) setValueForKey(it.value(), it.key());
}

void ShoppingCartModel::setValueForKey(const Value& value, const std::string& key) {
  if (auto field = cartModelField(key)) this->*field = sys::textValue(value);
}

Value ShoppingCartModel::valueForKey(const std::string& key) const {
  if (auto field = cartModelField(key)) return this->*field;
  return nullptr;
}

}  // namespace shopping
