#pragma once
// One entry of a home answer: a banner, a category tile or a goods, as the back end sends it.
#include <string>

#include "core/ui/RootModel.h"

namespace catalogue {

class HomeModel : public core::RootModel {
 public:
  HomeModel();

  std::string adv_id() const { return textForKey("adv_id"); }
  std::string adv_image() const { return textForKey("adv_image"); }
  std::string gc_id() const { return textForKey("gc_id"); }
  std::string gc_name() const { return textForKey("gc_name"); }
  std::string gc_image() const { return textForKey("gc_image"); }
  std::string goods_id() const { return textForKey("goods_id"); }
  std::string goods_commonid() const { return textForKey("goods_commonid"); }
  std::string goods_name() const { return textForKey("goods_name"); }
  std::string goods_image() const { return textForKey("goods_image"); }
  std::string goods_jingle() const { return textForKey("goods_jingle"); }
  std::string goods_price() const { return textForKey("goods_price"); }
  std::string goods_salenum() const { return textForKey("goods_salenum"); }
  std::string evaluation_good_star() const { return textForKey("evaluation_good_star"); }
};

}  // namespace catalogue
