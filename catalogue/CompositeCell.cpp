#include "catalogue/CompositeCell.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

std::shared_ptr<CompositeCell> CompositeCell::loadFromNib() { return std::make_shared<CompositeCell>(); }

CompositeCell::CompositeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  auto image = std::make_shared<ui::ImageView>(ui::Rect(10, 10, 80, 80));
  image->setOutletName("goods_image");
  image->setContentMode(ui::ContentMode::ScaleAspectFit);
  content->addSubview(image);
  goods_image_ = image;

  auto name = std::make_shared<ui::Label>(ui::Rect(100, 10, w - 110, 36));
  name->setOutletName("goods_name");
  name->setFont(ui::Font::systemFont(14));
  name->setNumberOfLines(2);
  content->addSubview(name);
  goods_name_ = name;

  auto price = std::make_shared<ui::Label>(ui::Rect(100, 50, w - 160, 20));
  price->setOutletName("goods_price");
  price->setFont(ui::Font::systemFont(15));
  price->setTextColor(ui::Color::fromRGB255(255, 80, 0));
  content->addSubview(price);
  goods_price_ = price;

  auto sales = std::make_shared<ui::Label>(ui::Rect(100, 72, w - 160, 18));
  sales->setOutletName("goods_salenum");
  sales->setFont(ui::Font::systemFont(12));
  sales->setTextColor(ui::Color::grey());
  content->addSubview(sales);
  goods_salenum_ = sales;

  auto add = std::make_shared<ui::Button>(ui::Rect(w - 50, 55, 36, 36), ui::ButtonType::Custom);
  add->setOutletName("addShopingCar");
  add->setImage(ui::Image::named("加入购物车"));
  content->addSubview(add);
  addShopingCar_ = add;
}

void CompositeCell::configWithGoodsModel(const GoodsModel& model) {
  if (auto v = goods_image()) ui::ImageLoader::shared().load(v, model.goods_image());
  if (auto v = goods_name()) v->setText(model.goods_name());
  if (auto v = goods_price()) v->setText("\u00A5" + model.goods_price());
  if (auto v = goods_salenum()) v->setText("销量:" + model.goods_salenum());
}

}  // namespace catalogue
