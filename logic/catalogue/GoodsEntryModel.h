#pragma once
// Base of the models of a goods entry as the back end sends it: the goods keys every answer shares.
#include <string>

#include "logic/core/model/RootModel.h"

namespace catalogue {

class GoodsEntryModel : public core::RootModel {
 public:
  std::string gc_id() const { return textForKey("gc_id"); }
  std::string goods_id() const { return textForKey("goods_id"); }
  std::string goods_commonid() const { return textForKey("goods_commonid"); }
  std::string goods_name() const { return textForKey("goods_name"); }
  std::string goods_image() const { return textForKey("goods_image"); }
  std::string goods_jingle() const { return textForKey("goods_jingle"); }
  std::string goods_price() const { return textForKey("goods_price"); }
  std::string goods_salenum() const { return textForKey("goods_salenum"); }

 protected:
  GoodsEntryModel()
      : RootModel({"gc_id", "goods_id", "goods_commonid", "goods_name", "goods_image", "goods_jingle", "goods_price",
                   "goods_salenum"}) {}
};

}  // namespace catalogue
