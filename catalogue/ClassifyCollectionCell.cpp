#include "catalogue/ClassifyCollectionCell.h"

#include "platform/ui/ImageLoader.h"

namespace catalogue {

ClassifyCollectionCell::ClassifyCollectionCell() : CollectionViewCell(ui::Rect{0, 0, 68, 90}) {
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{4, 2, 60, 60});
  icon->setOutletName("iconImageView");
  icon->setContentMode(ui::ContentMode::ScaleAspectFit);
  auto name = std::make_shared<ui::Label>(ui::Rect{0, 64, 68, 26});
  name->setOutletName("goodsNameLab");
  name->setFont(ui::Font::systemFont(11));
  name->setNumberOfLines(2);
  name->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(icon);
  contentView()->addSubview(name);
  iconImageView_ = icon;
  goodsNameLab_ = name;
}

void ClassifyCollectionCell::configWithGoodsModel(const GoodsModel& model) {
  if (auto icon = iconImageView()) ui::ImageLoader::shared().load(icon, model.goods_image(), "");
  if (auto name = goodsNameLab()) name->setText(model.goods_name());
}

}  // namespace catalogue
