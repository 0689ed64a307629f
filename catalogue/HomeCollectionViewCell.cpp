/*
 * Lays out the grid cell from the screen width and fills its labels and picture from a HomeModel.
 */
#include "catalogue/HomeCollectionViewCell.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

HomeCollectionViewCell::HomeCollectionViewCell() {
  // Half the screen less 10 wide and half the screen tall, matching the home page's item size; a
  // 375-point screen gives 177.5 by 187.5.
  const double w = ui::Screen::mainBounds().width() / 2 - 10;
  const double h = ui::Screen::mainBounds().width() / 2;
  setFrame({0, 0, w, h});
  setBackgroundColor(ui::Color::white());
  auto& content = *contentView();
  screenparts::addPart<ui::ImageView>(content, goods_imageView_, "goods_imageView", ui::Rect{5, 5, w - 10, h - 50});
  screenparts::addLabel(content, goods_name_, "goods_name", ui::Rect{5, h - 44, w - 10, 20},
                        {.font = ui::Font::systemFont(13)});
  screenparts::addLabel(content, goods_price_, "goods_price", ui::Rect{5, h - 22, w - 10, 18},
                        {.font = ui::Font::systemFont(13), .color = screenparts::kShopOrange});
}

void HomeCollectionViewCell::configWithHomemodel(const HomeModel& model) {
  if (auto name = goods_name()) name->setText(model.goods_name());
  // The price is the model's text after a yen sign.
  if (auto price = goods_price()) price->setText("¥" + model.goods_price());
  if (auto image = goods_imageView()) {
    // Scaled to fit without cropping; loaded with an empty placeholder name.
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    ui::ImageLoader::shared().load(image, model.goods_image(), "");
  }
}

}  // namespace catalogue
