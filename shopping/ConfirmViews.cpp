/*
 * Builds the confirmation's views in code, with fixed frames derived from the screen width. Each
 * constructor adds its subviews through the screenparts helpers. Those helpers keep only weak
 * references in the members, so the view tree owns the subviews. Each loadFromNib just constructs
 * a fresh instance.
 */
#include "shopping/ConfirmViews.h"

#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace shopping {

namespace {

// When no alignment is given it stays unset, so the label keeps its default alignment.
screenparts::LabelLook confirmLook(double size, const ui::Color& color,
                                   std::optional<ui::TextAlignment> alignment = std::nullopt) {
  return {.font = ui::Font::systemFont(size), .color = color, .alignment = alignment};
}

}  // namespace

std::shared_ptr<ui::TextView> addAddressTextView(ui::View& parent, std::weak_ptr<ui::TextView>& keep,
                                                 const ui::Rect& frame) {
  // The text view is stored into the caller's weak reference, and the returned strong pointer lets
  // the caller fill it right away.
  auto address = screenparts::addPart<ui::TextView>(parent, keep, "addressTextView", frame);
  address->setFont(ui::Font::systemFont(13));
  address->setTextColor(screenparts::kCaptionText);
  address->setEditable(false);
  address->setScrollEnabled(false);
  return address;
}

std::shared_ptr<HeadTableView> HeadTableView::loadFromNib() { return std::make_shared<HeadTableView>(); }

// The frame is the full screen width by kHeight, fixed when the view is built.
HeadTableView::HeadTableView() : View(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kHeight)) {
  const double w = ui::Screen::mainBounds().width();
  setBackgroundColor(ui::Color::white());
  auto icon = std::make_shared<ui::ImageView>(ui::Rect(12, 14, 18, 22));
  icon->setImage(ui::Image::named("地址"));
  addSubview(icon);

  screenparts::addLabel(*this, phoneNumLabel_, "phoneNumLabel", ui::Rect(40, 10, w - 90, 24),
                        confirmLook(15, ui::Color::black()));

  // Width w−86 ends 46 from the right edge, leaving room for the arrow button at w−40.
  addAddressTextView(*this, addressTextView_, ui::Rect(36, 36, w - 86, 48));
  // The 30-point button at y 30 is centred vertically on the 90-point header (30 + 15 = 45).
  screenparts::addImageButton(*this, changeAddressBtn_, "changeAddressBtn", ui::Rect(w - 40, 30, 30, 30), "箭头");
}

std::shared_ptr<FooterTableView> FooterTableView::loadFromNib() { return std::make_shared<FooterTableView>(); }

FooterTableView::FooterTableView() : View(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kHeight)) {
  const double w = ui::Screen::mainBounds().width();
  setBackgroundColor(ui::Color::white());
  // The button spans the width with 15-point margins, and its title is pushed to the left edge.
  auto pay = screenparts::addPart<ui::Button>(*this, payType_, "payType", ui::Rect(15, 10, w - 30, 30),
                                              ui::ButtonType::Custom);
  pay->setTitle("银联支付");
  pay->setTitleColor(screenparts::kCaptionText);
  pay->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
}

std::shared_ptr<SectionFooterView> SectionFooterView::loadFromNib() { return std::make_shared<SectionFooterView>(); }

SectionFooterView::SectionFooterView() : View(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kHeight)) {
  const double w = ui::Screen::mainBounds().width();
  setBackgroundColor(ui::Color::white());
  // The count label ends at w−115, exactly where the 100-wide amount label starts, so the amount's
  // right edge sits 15 from the screen edge.
  screenparts::addLabel(*this, shopNum_, "shopNum", ui::Rect(15, 10, w - 130, 20),
                        confirmLook(13, screenparts::kCaptionText));
  screenparts::addLabel(*this, shopMoeny_, "shopMoeny", ui::Rect(w - 115, 10, 100, 20),
                        confirmLook(14, screenparts::kPriceRed, ui::TextAlignment::Right));
}

std::shared_ptr<ConfirmTableViewCell> ConfirmTableViewCell::loadFromNib() {
  return std::make_shared<ConfirmTableViewCell>();
}

ConfirmTableViewCell::ConfirmTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  // The row is set to kRowHeight: the 60-point image at y 8 leaves 9 points below it.
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  // Aspect fit shows the whole goods image inside the 60×60 box without cropping.
  screenparts::addPart<ui::ImageView>(*content, shopImage_, "shopImage", ui::Rect(15, 8, 60, 60))
      ->setContentMode(ui::ContentMode::ScaleAspectFit);

  // The name ends at w−90, 5 points before the price column at w−85.
  screenparts::addLabel(*content, shopName_, "shopName", ui::Rect(85, 8, w - 175, 20),
                        confirmLook(14, ui::Color::black()));
  screenparts::addLabel(*content, shopKilogramp_, "shopKilogramp", ui::Rect(85, 30, w - 100, 18),
                        confirmLook(12, screenparts::kCaptionText));
  // The price (top) and the count (bottom, y 50) share a 70-wide right-aligned column ending 15
  // from the edge.
  screenparts::addLabel(*content, shopMoney_, "shopMoney", ui::Rect(w - 85, 8, 70, 20),
                        confirmLook(14, screenparts::kPriceRed, ui::TextAlignment::Right));
  screenparts::addLabel(*content, shopNum_, "shopNum", ui::Rect(w - 85, 50, 70, 18),
                        confirmLook(13, screenparts::kCaptionText, ui::TextAlignment::Right));
}

}  // namespace shopping
