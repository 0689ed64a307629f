/*
 * GoodsModel gives RootModel its fifteen keys, covering goods, store and order fields.
 */
#include "catalogue/GoodsModel.h"

namespace catalogue {

GoodsModel::GoodsModel()
    : RootModel({"gc_id", "goods_id", "goods_commonid", "goods_name", "goods_image", "goods_jingle", "goods_price",
                 "goods_salenum", "goods_storage", "goods_num", "goods_pay_price", "store_id", "store_name",
                 "order_id", "rec_id"}) {}

}  // namespace catalogue
