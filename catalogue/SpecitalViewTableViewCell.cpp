#include "catalogue/SpecitalViewTableViewCell.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

// Laid out upright: W / 2 wide and 107 high once the content view is turned back.
SpecitalViewTableViewCell::SpecitalViewTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width() / 2;
  auto image = std::make_shared<ui::ImageView>(ui::Rect{5, 5, w - 10, 60});
  image->setOutletName("goods_imageView");
  auto name = std::make_shared<ui::Label>(ui::Rect{5, 67, w - 10, 18});
  name->setOutletName("describeLabel");
  name->setFont(ui::Font::systemFont(12));
  auto price = std::make_shared<ui::Label>(ui::Rect{5, 86, w - 10, 18});
  price->setOutletName("priceLabel");
  price->setFont(ui::Font::systemFont(12));
  price->setTextColor(ui::Color::fromRGB255(255, 115, 0));
  contentView()->addSubview(image);
  contentView()->addSubview(name);
  contentView()->addSubview(price);
  goods_imageView_ = image;
  describeLabel_ = name;
  priceLabel_ = price;
}

void SpecitalViewTableViewCell::configWithHomeModel(const HomeModel& model) {
  if (auto name = describeLabel()) name->setText(model.goods_name());
  if (auto price = priceLabel()) price->setText("¥" + model.goods_price());
  if (auto image = goods_imageView()) {
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    ui::ImageLoader::shared().load(image, model.goods_image(), "");
  }
}

}  // namespace catalogue
