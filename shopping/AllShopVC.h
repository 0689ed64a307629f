#pragma once
// All orders: the status by state in each header, "￥" amounts and the state's buttons in each
// footer (pay and cancel while awaiting payment, buy again once cancelled or completed).
#include "shopping/OrderListVC.h"

namespace shopping {

class AllShopVC : public OrderListVC {
 public:
  AllShopVC();

  // The header's status text by state ("" for states without one).
  static std::string statusTextFor(int state);

 protected:
  std::shared_ptr<ui::View> createHeadView(int section) override;
  std::shared_ptr<ui::View> createFootView(int section) override;
};

}  // namespace shopping
