#include "catalogue/HomeCollectionViewCell.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

HomeCollectionViewCell::HomeCollectionViewCell() {
  const double w = ui::Screen::mainBounds().width() / 2 - 10;
  const double h = ui::Screen::mainBounds().width() / 2;
  setFrame({0, 0, w, h});
  setBackgroundColor(ui::Color::white());
  auto image = std::make_shared<ui::ImageView>(ui::Rect{5, 5, w - 10, h - 50});
  image->setOutletName("goods_imageView");
  auto name = std::make_shared<ui::Label>(ui::Rect{5, h - 44, w - 10, 20});
  name->setOutletName("goods_name");
  name->setFont(ui::Font::systemFont(13));
  auto price = std::make_shared<ui::Label>(ui::Rect{5, h - 22, w - 10, 18});
  price->setOutletName("goods_price");
  price->setFont(ui::Font::systemFont(13));
  price->setTextColor(ui::Color::fromRGB255(255, 115, 0));
  contentView()->addSubview(image);
  contentView()->addSubview(name);
  contentView()->addSubview(price);
  goods_imageView_ = image;
  goods_name_ = name;
  goods_price_ = price;
}

void HomeCollectionViewCell::configWithHomemodel(const HomeModel& model) {
  if (auto name = goods_name()) name->setText(model.goods_name());
  if (auto price = goods_price()) price->setText("¥" + model.goods_price());
  if (auto image = goods_imageView()) {
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    ui::ImageLoader::shared().load(image, model.goods_image(), "");
  }
}

}  // namespace catalogue
