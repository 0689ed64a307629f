/*
 * Builds a footprint row with fixed frames from the screen width: the picture on the left, with a
 * two-line name and the price beside it. The row has no setter of its own, so its owner fills the
 * labels and picture through the accessors.
 */
#include "catalogue/FootPointCell.h"

#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

FootPointCell::FootPointCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  // The picture is 90 - 11 = 79 high, leaving 5.5 above and below.
  screenparts::addPart<ui::ImageView>(*content, productImageView_, "productImageView",
                                      ui::Rect(10, 5.5, 72, kRowHeight - 11))
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  // With w = 375, both labels are 273 wide, starting at x 92.
  screenparts::addLabel(*content, contentsLabel_, "contentsLabel", ui::Rect(92, 8, w - 102, 36),
                        {.font = ui::Font::systemFont(14), .lines = 2});
  screenparts::addLabel(*content, moneyLabel_, "moneyLabel", ui::Rect(92, 52, w - 102, 20),
                        {.font = ui::Font::systemFont(15), .color = screenparts::kPriceRed});
}

}  // namespace catalogue
