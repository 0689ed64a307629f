#include "shopping/WaitGetVC.h"

namespace shopping {

WaitGetVC::WaitGetVC()
    : OrderListVC(Settings{"待收货", "30", "暂时还没有要收货的订单哦", "waitGetTableView", false}) {}

std::shared_ptr<ui::View> WaitGetVC::createHeadView(int section) {
  const double w = screenWidth();
  return makeHeader(section, "订单号:", ui::Rect(83, 11, w - 110, 30), "交易成功", ui::Rect(w - 70, 11, 70, 30),
                    ui::Color::fromRGB255(249, 147, 73), ui::TextAlignment::Left);
}

std::shared_ptr<ui::View> WaitGetVC::createFootView(int section) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  auto foot = makeFooter("已付款:", ui::Rect(18, 5, 60, 30), order ? order->order_amount() : "",
                         ui::Rect(78, 5, w - 150, 30));
  addFooterButton(*foot, section, "确认收货", ui::Rect(w - 90, 5, 75, 30), "btnClick:",
                  &OrderListVC::confirmReceiptClick, false);
  return foot;
}

void WaitGetVC::btnClick(ui::Control& sender) { confirmReceiptClick(sender); }

}  // namespace shopping
