#include "shopping/OrderDetailViews.h"

#include "catalogue/GoodsModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "shopping/AddressModel.h"
#include "shopping/OrderModel.h"

namespace shopping {

namespace {

const ui::Color kDetailCaption = ui::Color::fromRGB255(99, 100, 101);

std::shared_ptr<ui::Label> detailLabel(ui::View& parent, const ui::Rect& frame, const std::string& outlet,
                                       const std::string& text, const ui::Color& colour) {
  auto label = std::make_shared<ui::Label>(frame);
  if (!outlet.empty()) label->setOutletName(outlet);
  label->setText(text);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(colour);
  parent.addSubview(label);
  return label;
}

// Two values four blanks apart; nothing at all when both are missing.
std::string pairText(const std::string& a, const std::string& b) {
  if (a.empty() && b.empty()) return "";
  return a + "    " + b;
}

}  // namespace

OrderDetailHeaderView::OrderDetailHeaderView() {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kHeight));
  setBackgroundColor(ui::Color::white());
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("收货地址"));
  icon->setFrame(ui::Rect(12, 28, 20, 24));
  addSubview(icon);
  storeNameAndPhoneLab_ = detailLabel(*this, ui::Rect(42, 8, w - 54, 24), "storeNameAndPhoneLab", "", ui::Color::black());
  auto area = std::make_shared<ui::TextView>(ui::Rect(38, 32, w - 50, 44));
  area->setOutletName("area_infoTextView");
  area->setEditable(false);
  area->setScrollEnabled(false);
  area->setFont(ui::Font::systemFont(13));
  area->setTextColor(kDetailCaption);
  addSubview(area);
  area_infoTextView_ = area;
}

void OrderDetailHeaderView::configWithOrderModel(const AddressModel& address) {
  if (auto v = storeNameAndPhoneLab()) v->setText(pairText(address.member_name(), address.mob_phone()));
  if (auto v = area_infoTextView()) v->setText(pairText(address.area_info(), address.address()));
}

OrderTabViewFootView::OrderTabViewFootView() {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kHeight));
  setBackgroundColor(ui::Color::white());
  const ui::Color orange = ui::Color::fromRGB255(249, 147, 73);
  detailLabel(*this, ui::Rect(12, 8, 90, 24), "", "商品总额：", kDetailCaption);
  order_amountLab_ = detailLabel(*this, ui::Rect(102, 8, w - 114, 24), "order_amountLab", "", orange);
  detailLabel(*this, ui::Rect(12, 38, 90, 24), "", "实付款：", kDetailCaption);
  order_amount2Lab_ = detailLabel(*this, ui::Rect(102, 38, w - 114, 24), "order_amount2Lab", "", orange);
  detailLabel(*this, ui::Rect(12, 68, 90, 24), "", "订单编号：", kDetailCaption);
  orderLab_ = detailLabel(*this, ui::Rect(102, 68, w - 114, 24), "orderLab", "", kDetailCaption);
  detailLabel(*this, ui::Rect(12, 98, 90, 24), "", "下单时间：", kDetailCaption);
  addTimeLab_ = detailLabel(*this, ui::Rect(102, 98, w - 114, 24), "addTimeLab", "", kDetailCaption);
}

void OrderTabViewFootView::configWithOrderModel(const OrderModel& order) {
  const std::string total = order.order_goods_price_total();
  const std::string amount = total.empty() ? "" : "\uFFE5" + total;
  if (auto v = order_amountLab()) v->setText(amount);
  if (auto v = order_amount2Lab()) v->setText(amount);
  if (auto v = orderLab()) v->setText(order.pay_sn());
  if (auto v = addTimeLab()) v->setText(order.add_time());
}

OrderDetailCell::OrderDetailCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();
  auto icon = std::make_shared<ui::ImageView>(ui::Rect(12, 10, 60, 60));
  icon->setOutletName("goodsIcon");
  icon->setContentMode(ui::ContentMode::ScaleAspectFit);
  content->addSubview(icon);
  goodsIcon_ = icon;
  auto name = detailLabel(*content, ui::Rect(84, 10, w - 96, 36), "goodsName", "", ui::Color::black());
  name->setNumberOfLines(2);
  goodsName_ = name;
  goodsNum_ = detailLabel(*content, ui::Rect(84, 50, w - 96, 20), "goodsNum", "", kDetailCaption);
}

void OrderDetailCell::configViewGoodsModel(const catalogue::GoodsModel& goods) {
  if (auto v = goodsIcon()) ui::ImageLoader::shared().load(v, goods.goods_image());
  if (auto v = goodsName()) v->setText(goods.goods_name());
  if (auto v = goodsNum()) v->setText("数量" + goods.goods_num());
}

}  // namespace shopping
