#include "shopping/WaitSendVC.h"

namespace shopping {

WaitSendVC::WaitSendVC()
    : OrderListVC(Settings{"待发货", "20", "暂时还没有要发货的订单哦", "waitSendtableView", false}) {}

std::shared_ptr<ui::View> WaitSendVC::createHeadView(int section) {
  const double w = screenWidth();
  return makeHeader(section, "订单号:", ui::Rect(83, 11, w - 110, 30), "等待发货", ui::Rect(w - 70, 11, 70, 30),
                    ui::Color::fromRGB255(249, 147, 73), ui::TextAlignment::Left);
}

std::shared_ptr<ui::View> WaitSendVC::createFootView(int section) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  return makeFooter("已付款:", ui::Rect(18, 5, 60, 30), order ? order->order_amount() : "",
                    ui::Rect(78, 5, w - 150, 30));
}

void WaitSendVC::configureMultiGoodsRow(ui::TableViewCell& cell, int section) {
  // One control per cell: a reused cell gets its control retagged, not a second one.
  auto control = std::dynamic_pointer_cast<ui::Control>(cell.contentView()->viewWithOutletName("cellClick"));
  if (!control) {
    control = std::make_shared<ui::Control>();
    control->setOutletName("cellClick");
    control->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<WaitSendVC> weak = selfAs<WaitSendVC>();
    control->addTarget(this, "cellClick:", [weak](ui::Control& sender) {
      if (auto self = weak.lock()) self->cellClick(sender);
    }, ui::ControlEvent::TouchUpInside);
  }
  control->setFrame(ui::Rect(0, 0, cell.frame().width(), cell.frame().height()));
  control->setTag(section);
  cell.contentView()->addSubview(control);  // on top of the strip
}

void WaitSendVC::cellClick(ui::Control& sender) {
  if (const AllGoodsOrders* order = orderAt(sender.tag())) pushOrderDetails(*order);
}

}  // namespace shopping
