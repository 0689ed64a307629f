/*
 * Hands RootModel the thirteen key names that the accessors read, from banners, tiles and goods.
 */
#include "catalogue/HomeModel.h"

namespace catalogue {

HomeModel::HomeModel()
    : RootModel({"adv_id", "adv_image", "gc_id", "gc_name", "gc_image", "goods_id", "goods_commonid", "goods_name",
                 "goods_image", "goods_jingle", "goods_price", "goods_salenum", "evaluation_good_star"}) {}

}  // namespace catalogue
