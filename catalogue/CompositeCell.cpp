/*
 * Builds a goods-list row with fixed frames taken from the screen width, and fills it from a
 * GoodsModel. loadFromNib only constructs the cell with its defaults. configWithGoodsModel loads
 * the picture through the shared image loader and sets the three texts.
 */
#include "catalogue/CompositeCell.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

std::shared_ptr<CompositeCell> CompositeCell::loadFromNib() { return std::make_shared<CompositeCell>(); }

CompositeCell::CompositeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  // With w = 375, the name spans x 100 to 365, the price and sales labels are 215 wide, and the
  // button sits at x 325, y 55 inside the 100-point row.
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  screenparts::addPart<ui::ImageView>(*content, goods_image_, "goods_image", ui::Rect(10, 10, 80, 80))
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  screenparts::addLabel(*content, goods_name_, "goods_name", ui::Rect(100, 10, w - 110, 36),
                        {.font = ui::Font::systemFont(14), .lines = 2});
  screenparts::addLabel(*content, goods_price_, "goods_price", ui::Rect(100, 50, w - 160, 20),
                        {.font = ui::Font::systemFont(15), .color = screenparts::kPriceRed});
  screenparts::addLabel(*content, goods_salenum_, "goods_salenum", ui::Rect(100, 72, w - 160, 18),
                        {.font = ui::Font::systemFont(12), .color = ui::Color::grey()});
  screenparts::addImageButton(*content, addShopingCar_, "addShopingCar", ui::Rect(w - 50, 55, 36, 36), "加入购物车");
}

void CompositeCell::configWithGoodsModel(const GoodsModel& model) {
  // No placeholder image is passed here.
  if (auto v = goods_image()) ui::ImageLoader::shared().load(v, model.goods_image());
  if (auto v = goods_name()) v->setText(model.goods_name());
  // The plain yen sign is used here, where the favourites row uses the fullwidth one.
  if (auto v = goods_price()) v->setText("\u00A5" + model.goods_price());
  if (auto v = goods_salenum()) v->setText("销量:" + model.goods_salenum());
}

}  // namespace catalogue
