#pragma once
// Orders awaiting receipt: confirm the receipt of each; pushed alone from the user centre too.
#include "shopping/OrderListVC.h"

namespace shopping {

class WaitGetVC : public OrderListVC {
 public:
  WaitGetVC();

  bool isMineGetPush() const { return standAlone_; }
  void setIsMineGetPush(bool v) { standAlone_ = v; }

  // Confirms the receipt of the order (sent without the network pre-check).
  void btnClick(ui::Control& sender);

 protected:
  std::shared_ptr<ui::View> createFootView(int section) override;
};

}  // namespace shopping
