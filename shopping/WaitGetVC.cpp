/*
 * Configures the shared order list for one order state and adds a single confirm-receipt button to
 * each order's footer; both that button and btnClick lead to OrderListVC::confirmReceiptClick.
 */
#include "shopping/WaitGetVC.h"

namespace shopping {

WaitGetVC::WaitGetVC()
    : OrderListVC(Settings{.title = "待收货",
                           .orderState = "30",
                           .emptyText = "暂时还没有要收货的订单哦",
                           .tableOutlet = "waitGetTableView",
                           .headStatus = "交易成功",
                           .footCaption = "已付款:"}) {}

// The base footer is built first so the button is added on top of it; x is screenWidth() - 90, so
// on a 375-wide screen the button spans 285 to 360.
std::shared_ptr<ui::View> WaitGetVC::createFootView(int section) {
  auto foot = OrderListVC::createFootView(section);
  addFooterButton(*foot, section, "确认收货", ui::Rect(screenWidth() - 90, 5, 75, 30),
                  "btnClick:", &OrderListVC::confirmReceiptClick, false);
  return foot;
}

void WaitGetVC::btnClick(ui::Control& sender) { confirmReceiptClick(sender); }

}  // namespace shopping
