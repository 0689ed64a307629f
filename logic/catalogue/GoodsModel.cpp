/*
 * Declares the order and store keys this model adds to the goods keys.
 */
#include "logic/catalogue/GoodsModel.h"

namespace catalogue {

GoodsModel::GoodsModel() {
  declare({"goods_storage", "goods_num", "goods_pay_price", "store_id", "store_name", "order_id", "rec_id"});
}

}  // namespace catalogue
