/*
 * Fills the all-orders page's section headers and footers from the order of each section. The
 * status text and colour come from the order's state, and the footer's caption and buttons do too.
 * The list itself and the header and footer builders it calls live outside this class.
 */
#include "shopping/AllShopVC.h"

#include "platform/ui/Button.h"
#include "screenparts/Palette.h"

namespace shopping {

// An empty orderState together with allOrders asks for orders of every state, shown in the outlet
// named "waitPayTableView".
AllShopVC::AllShopVC()
    : OrderListVC(Settings{.title = "全部",
                           .orderState = "",
                           .emptyText = "暂时还没有订单哦",
                           .tableOutlet = "waitPayTableView",
                           .allOrders = true}) {}

std::string AllShopVC::statusTextFor(int state) {
  switch (state) {
    case kOrderCancelled: return "已取消订单";
    case kOrderAwaitingPayment: return "等待付款";
    case kOrderCompleted: return "交易完成";
    default: return "";
  }
}

std::shared_ptr<ui::View> AllShopVC::createHeadView(int section) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  // When orderAt gives no order for the section, state 0 is used.
  const int state = order ? orderStateOf(*order) : 0;
  // Completed orders get the red status, and every other state gets orange.
  const ui::Color colour = state == kOrderCompleted ? screenparts::kCompletedRed : screenparts::kStatusOrange;
  return makeHeader(section, "订单号：", ui::Rect(85, 11, w - 90, 30), statusTextFor(state),
                    ui::Rect(w - 90, 11, 75, 30), colour, ui::TextAlignment::Right);
}

std::shared_ptr<ui::View> AllShopVC::createFootView(int section) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  const int state = order ? orderStateOf(*order) : 0;
  // With no order the amount reads only "￥".
  auto foot = makeFooter("已付款:", ui::Rect(18, 5, 60, 30), "\uFFE5" + (order ? order->order_amount() : ""),
                         ui::Rect(70, 5, w - 150, 30));
  auto caption = std::dynamic_pointer_cast<ui::Label>(foot->viewWithOutletName("caption"));
  // The first button takes the right slot at w−90. While awaiting payment, "取消订单" sits one slot
  // left at w−170; with w = 375 that puts "去支付" at x 285 and cancel at x 205.
  const ui::Rect right(w - 90, 5, 75, 30);
  switch (state) {
    case kOrderCancelled:
      caption->setText("付款:");
      addFooterButton(*foot, section, "再次购买", right, "againPayBtnClick:", &OrderListVC::againPayBtnClick);
      break;
    case kOrderAwaitingPayment:
      caption->setText("付款:");
      addFooterButton(*foot, section, "去支付", right, "payBtnClick:", &OrderListVC::payBtnClick);
      addFooterButton(*foot, section, "取消订单", ui::Rect(w - 170, 5, 75, 30),
                      "cancelBtnClick:", &OrderListVC::cancelBtnClick);
      break;
    case kOrderCompleted:
      caption->setText("共计付款:");
      addFooterButton(*foot, section, "再次购买", right, "againPayBtnClick:", &OrderListVC::againPayBtnClick);
      break;
    default: break;
  }
  return foot;
}

}  // namespace shopping
