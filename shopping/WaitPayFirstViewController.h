#pragma once
// Orders awaiting payment: pay or cancel each; pushed alone from the user centre too.
#include "shopping/OrderListVC.h"

namespace shopping {

class WaitPayFirstViewController : public OrderListVC {
 public:
  WaitPayFirstViewController();

  bool isMinePush() const { return standAlone_; }
  // Set before the screen loads: the table then takes the whole screen.
  void setIsMinePush(bool v) { standAlone_ = v; }

  // The cancel button: keeps the order's pay serial number and offers the reasons.
  void btnClick(ui::Control& sender) { cancelBtnClick(sender); }

 protected:
  std::shared_ptr<ui::View> createFootView(int section) override;
};

}  // namespace shopping
