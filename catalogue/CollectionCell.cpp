/*
 * Builds the favourite row's subviews without frames, then places them from four constraint
 * constants. The constructor adds the parts and calls awakeFromNib, which sets the constants and
 * calls layoutSubviews. layoutSubviews computes every frame from those constants and the cell's
 * current frame. The cell holds its parts through weak references, so each accessor returns null
 * once its part is gone.
 */
#include "catalogue/CollectionCell.h"

#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

CollectionCell::CollectionCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  // The frame is set first so that the first layout has the screen width and the 90-point height.
  setFrame(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kRowHeight));
  auto content = contentView();

  // Frames come from layoutSubviews.
  screenparts::addPart<ui::ImageView>(*content, productImageView_, "productImageView")
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  screenparts::addLabel(*content, contentsLabel_, "contentsLabel", {}, {.font = ui::Font::systemFont(14), .lines = 2});
  screenparts::addLabel(*content, moneyLabel_, "moneyLabel", {},
                        {.font = ui::Font::systemFont(15), .color = screenparts::kPriceRed});
  screenparts::addLabel(*content, salesLabel_, "salesLabel", {},
                        {.font = ui::Font::systemFont(12), .color = ui::Color::grey()});
  screenparts::addImageButton(*content, addButton_, "addButton", {}, "加入购物车");

  auto line = std::make_shared<ui::View>();
  line->setBackgroundColor(screenparts::kLineGrey);
  content->addSubview(line);
  line_ = line;

  // This call sets the constants before the first layout, so frames never use the zero defaults.
  awakeFromNib();
}

void CollectionCell::awakeFromNib() {
  // The picture is 72 wide, the bottom line is 0.5 thick, and there are 5.5 margins above and
  // below.
  productImageViewWedth.constant = 72;
  loeadWedth.constant = 0.5;
  topHeight.constant = 5.5;
  bottmHeight.constant = 5.5;
  layoutSubviews();
}

void CollectionCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double w = frame().width();
  const double h = frame().height();
  const double side = productImageViewWedth.constant;
  const double top = topHeight.constant;
  // Worked example with w = 375 and h = 90. textX is 92. The picture is at (10, 5.5), 72 by 79.
  // The name is 273 wide. The price and sales labels are 223 wide. The button is at (329, 44). The
  // line sits at y 89.5.
  const double textX = 10 + side + 10;
  if (auto v = productImageView()) v->setFrame(ui::Rect(10, top, side, h - top - bottmHeight.constant));
  if (auto v = contentsLabel()) v->setFrame(ui::Rect(textX, top, w - textX - 10, 36));
  if (auto v = moneyLabel()) v->setFrame(ui::Rect(textX, top + 40, w - textX - 60, 20));
  if (auto v = salesLabel()) v->setFrame(ui::Rect(textX, top + 62, w - textX - 60, 18));
  if (auto v = addButton()) v->setFrame(ui::Rect(w - 46, h - 46, 36, 36));
  if (auto v = line_.lock()) v->setFrame(ui::Rect(0, h - loeadWedth.constant, w, loeadWedth.constant));
}

}  // namespace catalogue
