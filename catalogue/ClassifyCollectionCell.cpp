/*
 * Builds a 68 x 90 collection tile, with a 60-point picture above a centred two-line name, and
 * fills it from a GoodsModel.
 */
#include "catalogue/ClassifyCollectionCell.h"

#include "platform/ui/ImageLoader.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

ClassifyCollectionCell::ClassifyCollectionCell() : CollectionViewCell(ui::Rect{0, 0, 68, 90}) {
  auto& content = *contentView();
  // Aspect fit keeps the whole picture inside the 60 x 60 box without cropping it.
  screenparts::addPart<ui::ImageView>(content, iconImageView_, "iconImageView", ui::Rect{4, 2, 60, 60})
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  screenparts::addLabel(content, goodsNameLab_, "goodsNameLab", ui::Rect{0, 64, 68, 26},
                        {.font = ui::Font::systemFont(11), .lines = 2, .alignment = ui::TextAlignment::Center});
}

void ClassifyCollectionCell::configWithGoodsModel(const GoodsModel& model) {
  // Both parts are reached through weak pointers, so a part that is gone is simply skipped.
  if (auto icon = iconImageView()) ui::ImageLoader::shared().load(icon, model.goods_image(), "");
  if (auto name = goodsNameLab()) name->setText(model.goods_name());
}

}  // namespace catalogue
