/*
 * Configures the shared order list for the awaiting-payment state with a wider footer caption, and
 * gives each order footer a pay button and a cancel button that call into OrderListVC.
 */
#include "shopping/WaitPayFirstViewController.h"

namespace shopping {

WaitPayFirstViewController::WaitPayFirstViewController()
    : OrderListVC(Settings{.title = "待付款",
                           .orderState = "10",
                           .emptyText = "暂时还没有要付款的订单哦",
                           .tableOutlet = "waitPayTableView",
                           .headStatus = "等待付款",
                           .footCaption = "付款:",
                           .footCaptionWidth = 40}) {}

// Both buttons are 75 wide at y 5 and get the section; on a 375-wide screen pay spans 285 to 360
// and cancel 205 to 280, leaving a 5-wide gap.
std::shared_ptr<ui::View> WaitPayFirstViewController::createFootView(int section) {
  const double w = screenWidth();
  auto foot = OrderListVC::createFootView(section);
  addFooterButton(*foot, section, "去支付", ui::Rect(w - 90, 5, 75, 30), "payBtnClick:", &OrderListVC::payBtnClick);
  addFooterButton(*foot, section, "取消订单", ui::Rect(w - 170, 5, 75, 30), "btnClick:", &OrderListVC::cancelBtnClick);
  return foot;
}

}  // namespace shopping
