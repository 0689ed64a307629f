/*
 * Builds the three views of the order detail table: a header with the receiver's name, phone and
 * address, a footer of four caption and value rows, and one goods row cell. Each constructor lays
 * out its subviews from the main screen's width and stores weak pointers to them through the
 * screenparts helpers. The config methods then lock those pointers and copy text from the models,
 * skipping any subview that is already gone. A view must be constructed before it is configured,
 * because configuring only fills subviews that the constructor created.
 */
#include "shopping/OrderDetailViews.h"

#include "logic/catalogue/GoodsModel.h"
#include "logic/shopping/AddressModel.h"
#include "logic/shopping/OrderModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace shopping {

namespace {

// Shared look for the footer captions and values, the header's name line and the goods count: a
// 14-point system font in the given colour.
screenparts::LabelLook detailLook(const ui::Color& colour) {
  return {.font = ui::Font::systemFont(14), .color = colour};
}

// A caption of the footer: a label nothing refers to later.
void addCaption(ui::View& parent, double y, const std::string& text) {
  // addLabel needs a weak slot to fill. This local slot is dropped on return, so the caption
  // cannot be reached again. Its 12-point inset and 90-point width end at x 102, where the value
  // labels start.
  std::weak_ptr<ui::Label> unkept;
  screenparts::addLabel(parent, unkept, "", ui::Rect(12, y, 90, 24), detailLook(screenparts::kCaptionText))
      ->setText(text);
}

// Two values four blanks apart; nothing at all when both are missing.
std::string pairText(const std::string& a, const std::string& b) {
  // Only the both-empty case is trimmed. With one side missing the blanks stay, so ("", "138")
  // gives "    138".
  if (a.empty() && b.empty()) return "";
  return a + "    " + b;
}

}  // namespace

OrderDetailHeaderView::OrderDetailHeaderView() {
  const double w = ui::Screen::mainBounds().width();
  // The frame height is kHeight, the same value the detail screen returns for its header height.
  setFrame(ui::Rect(0, 0, w, kHeight));
  setBackgroundColor(ui::Color::white());
  // The icon sits at x 12 and is 20 points wide. The name line starts at 42, leaving a 10-point
  // gap after it.
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("收货地址"));
  icon->setFrame(ui::Rect(12, 28, 20, 24));
  addSubview(icon);
  // Width w - 54 from x 42 ends 12 points short of the right edge. The text view below keeps the
  // same margin with x 38 and width w - 50.
  screenparts::addLabel(*this, storeNameAndPhoneLab_, "storeNameAndPhoneLab", ui::Rect(42, 8, w - 54, 24),
                        detailLook(ui::Color::black()));
  auto area =
      screenparts::addPart<ui::TextView>(*this, area_infoTextView_, "area_infoTextView", ui::Rect(38, 32, w - 50, 44));
  // Turning off editing and scrolling makes the text view show the address as multi-line text
  // rather than act as an input.
  area->setEditable(false);
  area->setScrollEnabled(false);
  area->setFont(ui::Font::systemFont(13));
  area->setTextColor(screenparts::kCaptionText);
}

void OrderDetailHeaderView::configWithOrderModel(const AddressModel& address) {
  if (auto v = storeNameAndPhoneLab()) v->setText(pairText(address.member_name(), address.mob_phone()));
  if (auto v = area_infoTextView()) v->setText(pairText(address.area_info(), address.address()));
}

OrderTabViewFootView::OrderTabViewFootView() {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kHeight));
  setBackgroundColor(ui::Color::white());
  // Each entry binds a reference to its own member slot, so the loop below fills all four weak
  // pointers without naming them again.
  const struct {
    const char* caption;
    const char* outlet;
    std::weak_ptr<ui::Label>& keep;
    ui::Color colour;
  } lines[] = {
      {"商品总额：", "order_amountLab", order_amountLab_, screenparts::kStatusOrange},
      {"实付款：", "order_amount2Lab", order_amount2Lab_, screenparts::kStatusOrange},
      {"订单编号：", "orderLab", orderLab_, screenparts::kCaptionText},
      {"下单时间：", "addTimeLab", addTimeLab_, screenparts::kCaptionText},
  };
  // The rows sit at y 8, 38, 68 and 98, 30 points apart. The last one ends at 122, inside the
  // 130-point kHeight.
  double y = 8;
  for (const auto& line : lines) {
    addCaption(*this, y, line.caption);
    // Values start at x 102, right after the caption's 90-point width, and keep a 12-point right
    // margin.
    screenparts::addLabel(*this, line.keep, line.outlet, ui::Rect(102, y, w - 114, 24), detailLook(line.colour));
    y += 30;
  }
}

void OrderTabViewFootView::configWithOrderModel(const OrderModel& order) {
  const std::string total = order.order_goods_price_total();
  // The currency sign (U+FFE5, fullwidth yen) is added only to a non-empty total. "99.00" shows as
  // "￥99.00", and a missing total stays blank instead of showing a bare sign.
  const std::string amount = total.empty() ? "" : "\uFFE5" + total;
  // Both amount rows show the same goods total.
  if (auto v = order_amountLab()) v->setText(amount);
  if (auto v = order_amount2Lab()) v->setText(amount);
  // The order-number row shows the pay serial number.
  if (auto v = orderLab()) v->setText(order.pay_sn());
  if (auto v = addTimeLab()) v->setText(order.add_time());
}

OrderDetailCell::OrderDetailCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  // Row height kRowHeight is 80. The 60-point icon at y 10 leaves 10 points below it.
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();
  screenparts::addPart<ui::ImageView>(*content, goodsIcon_, "goodsIcon", ui::Rect(12, 10, 60, 60))
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  // The name label starts at x 84, 12 points past the icon, and wraps to at most two lines within
  // 36 points. The count sits under it at y 50.
  screenparts::addLabel(*content, goodsName_, "goodsName", ui::Rect(84, 10, w - 96, 36),
                        {.font = ui::Font::systemFont(14), .color = ui::Color::black(), .lines = 2});
  screenparts::addLabel(*content, goodsNum_, "goodsNum", ui::Rect(84, 50, w - 96, 20),
                        detailLook(screenparts::kCaptionText));
}

void OrderDetailCell::configViewGoodsModel(const catalogue::GoodsModel& goods) {
  // The image view and the image text from the model are handed to the shared image loader.
  if (auto v = goodsIcon()) ui::ImageLoader::shared().load(v, goods.goods_image());
  if (auto v = goodsName()) v->setText(goods.goods_name());
  // The count is appended directly to the caption with no separator.
  if (auto v = goodsNum()) v->setText("数量" + goods.goods_num());
}

}  // namespace shopping
