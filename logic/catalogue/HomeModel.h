#pragma once
// One entry of a home answer: a banner, a category tile or a goods, as the back end sends it.
#include <string>

#include "logic/catalogue/GoodsEntryModel.h"

namespace catalogue {

class HomeModel : public GoodsEntryModel {
 public:
  HomeModel();

  std::string adv_id() const { return textForKey("adv_id"); }
  std::string adv_image() const { return textForKey("adv_image"); }
  std::string gc_name() const { return textForKey("gc_name"); }
  std::string gc_image() const { return textForKey("gc_image"); }
  std::string evaluation_good_star() const { return textForKey("evaluation_good_star"); }
};

}  // namespace catalogue
