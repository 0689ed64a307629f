#pragma once
// Orders awaiting shipment: no buttons; a tap anywhere on a multi-goods row opens the order
// detail. Pushed alone from the user centre too.
#include "shopping/OrderListVC.h"

namespace shopping {

class WaitSendVC : public OrderListVC {
 public:
  WaitSendVC();

  bool isMineSendPush() const { return standAlone_; }
  void setIsMineSendPush(bool v) { standAlone_ = v; }

  // The control over a multi-goods row; its tag is the section.
  void cellClick(ui::Control& sender);

 protected:
  void configureMultiGoodsRow(ui::TableViewCell& cell, int section) override;
};

}  // namespace shopping
