#pragma once
// Cart answers ("app/cart/index") as the back end sends them, built from a few goods per store.
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace cartanswer {

struct Goods {
  std::string cartId;
  std::string price = "1.00";
  std::string num = "1";
  std::string storage = "10";
  std::vector<std::pair<std::string, std::string>> specs = {};
};

// A goods entry of a store; goods id "9" + cart id, name "商品" + cart id.
inline Value goodsEntry(const Goods& g, const std::string& storeName) {
  Value e = {{"cart_id", g.cartId},
             {"goods_id", "9" + g.cartId},
             {"goods_name", "商品" + g.cartId},
             {"goods_price", g.price},
             {"goods_num", g.num},
             {"goods_storage", g.storage},
             {"store_name", storeName},
             {"goods_image", "http://127.0.0.1:1/" + g.cartId + ".png"}};
  if (!g.specs.empty()) {
    Value specs = Value::array();
    for (const auto& [name, value] : g.specs) specs.push_back(Value{{"sp_name", name}, {"sp_value_name", value}});
    e["goods_spec"] = specs;
  }
  return e;
}

inline Value storeEntry(const std::string& name, const std::vector<Goods>& goods, const std::string& numTotal = "1",
                        const std::string& priceTotal = "1.00") {
  Value list = Value::array();
  for (const auto& g : goods) list.push_back(goodsEntry(g, name));
  return Value{{"store_name", name}, {"goods_num_total", numTotal}, {"goods_price_total", priceTotal}, {"goods", list}};
}

// A successful answer with this cart object.
inline Value answerWith(const Value& cart) { return Value{{"code", 1}, {"msg", ""}, {"data", {{"cart", cart}}}}; }

}  // namespace cartanswer
