#include "shopping/WaitPayFirstViewController.h"

namespace shopping {

WaitPayFirstViewController::WaitPayFirstViewController()
    : OrderListVC(Settings{"待付款", "10", "暂时还没有要付款的订单哦", "waitPayTableView", false}) {}

std::shared_ptr<ui::View> WaitPayFirstViewController::createHeadView(int section) {
  const double w = screenWidth();
  return makeHeader(section, "订单号:", ui::Rect(83, 11, w - 110, 30), "等待付款", ui::Rect(w - 70, 11, 70, 30),
                    ui::Color::fromRGB255(249, 147, 73), ui::TextAlignment::Left);
}

std::shared_ptr<ui::View> WaitPayFirstViewController::createFootView(int section) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  auto foot = makeFooter("付款:", ui::Rect(18, 5, 40, 30), order ? order->order_amount() : "",
                         ui::Rect(58, 5, w - 150, 30));
  addFooterButton(*foot, section, "去支付", ui::Rect(w - 90, 5, 75, 30), "payBtnClick:", &OrderListVC::payBtnClick);
  addFooterButton(*foot, section, "取消订单", ui::Rect(w - 170, 5, 75, 30), "btnClick:", &OrderListVC::cancelBtnClick);
  return foot;
}

}  // namespace shopping
