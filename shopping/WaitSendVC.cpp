/*
 * Configures the shared order list for the awaiting-shipment state with no footer buttons. On
 * multi-goods rows an invisible control covers the cell and catches taps, and its tag, the
 * section, picks the order whose detail is pushed.
 */
#include "shopping/WaitSendVC.h"
#include "screenparts/Wiring.h"

namespace shopping {

WaitSendVC::WaitSendVC()
    : OrderListVC(Settings{.title = "待发货",
                           .orderState = "20",
                           .emptyText = "暂时还没有要发货的订单哦",
                           .tableOutlet = "waitSendtableView",
                           .headStatus = "等待发货",
                           .footCaption = "已付款:"}) {}

// Frame and tag are set on every call, not only when the control is created, because a reused cell
// may have a new size and a new section.
void WaitSendVC::configureMultiGoodsRow(ui::TableViewCell& cell, int section) {
  // One control per cell: a reused cell gets its control retagged, not a second one.
  auto control = std::dynamic_pointer_cast<ui::Control>(cell.contentView()->viewWithOutletName("cellClick"));
  if (!control) {
    control = std::make_shared<ui::Control>();
    control->setOutletName("cellClick");
    control->setBackgroundColor(ui::Color::clear());
    screenparts::onTap(*control, selfAs<WaitSendVC>(), "cellClick:", &WaitSendVC::cellClick);
  }
  control->setFrame(ui::Rect(0, 0, cell.frame().width(), cell.frame().height()));
  control->setTag(section);
  cell.contentView()->addSubview(control);  // on top of the strip
}

void WaitSendVC::cellClick(ui::Control& sender) {
  // When orderAt returns null for the tag, the tap is ignored.
  if (const AllGoodsOrders* order = orderAt(sender.tag())) pushOrderDetails(*order);
}

}  // namespace shopping
