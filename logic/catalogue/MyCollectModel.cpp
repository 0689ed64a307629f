/*
 * Adds goods_salenum to the keys a favourite keeps; other keys go to the base.
 */
#include "logic/catalogue/MyCollectModel.h"

namespace catalogue {

std::string* MyCollectModel::field(const std::string& key) {
  if (key == "goods_salenum") return &goods_salenum_;
  return GoodsRecordModel::field(key);
}

}  // namespace catalogue
