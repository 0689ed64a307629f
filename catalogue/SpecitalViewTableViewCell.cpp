/*
 * Builds the special-strip cell's picture, name and price in its content view, each sized from
 * half the screen width, and fills them from a HomeModel.
 */
#include "catalogue/SpecitalViewTableViewCell.h"

#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

// Laid out upright: W / 2 wide and 107 high once the content view is turned back.
SpecitalViewTableViewCell::SpecitalViewTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  // On a 375-wide screen w is 187.5, so each part is 177.5 wide, and the three parts stack from y
  // 5 down to 104.
  const double w = ui::Screen::mainBounds().width() / 2;
  auto& content = *contentView();
  screenparts::addPart<ui::ImageView>(content, goods_imageView_, "goods_imageView", ui::Rect{5, 5, w - 10, 60});
  screenparts::addLabel(content, describeLabel_, "describeLabel", ui::Rect{5, 67, w - 10, 18},
                        {.font = ui::Font::systemFont(12)});
  screenparts::addLabel(content, priceLabel_, "priceLabel", ui::Rect{5, 86, w - 10, 18},
                        {.font = ui::Font::systemFont(12), .color = screenparts::kShopOrange});
}

void SpecitalViewTableViewCell::configWithHomeModel(const HomeModel& model) {
  if (auto name = describeLabel()) name->setText(model.goods_name());
  if (auto price = priceLabel()) price->setText("¥" + model.goods_price());
  // Only parts still alive are filled. A released view is skipped.
  if (auto image = goods_imageView()) {
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Loaded with an empty placeholder name. Aspect-fit keeps the whole picture inside the 60-high
    // frame.
    ui::ImageLoader::shared().load(image, model.goods_image(), "");
  }
}

}  // namespace catalogue
