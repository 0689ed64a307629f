#include "catalogue/CollectionCell.h"

#include "platform/ui/Screen.h"

namespace catalogue {

CollectionCell::CollectionCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  setFrame(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kRowHeight));
  auto content = contentView();

  auto image = std::make_shared<ui::ImageView>();
  image->setOutletName("productImageView");
  image->setContentMode(ui::ContentMode::ScaleAspectFit);
  content->addSubview(image);
  productImageView_ = image;

  auto name = std::make_shared<ui::Label>();
  name->setOutletName("contentsLabel");
  name->setFont(ui::Font::systemFont(14));
  name->setNumberOfLines(2);
  content->addSubview(name);
  contentsLabel_ = name;

  auto money = std::make_shared<ui::Label>();
  money->setOutletName("moneyLabel");
  money->setFont(ui::Font::systemFont(15));
  money->setTextColor(ui::Color::fromRGB255(255, 80, 0));
  content->addSubview(money);
  moneyLabel_ = money;

  auto sales = std::make_shared<ui::Label>();
  sales->setOutletName("salesLabel");
  sales->setFont(ui::Font::systemFont(12));
  sales->setTextColor(ui::Color::grey());
  content->addSubview(sales);
  salesLabel_ = sales;

  auto add = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  add->setOutletName("addButton");
  add->setImage(ui::Image::named("加入购物车"));
  content->addSubview(add);
  addButton_ = add;

  auto line = std::make_shared<ui::View>();
  line->setBackgroundColor(ui::Color::fromRGB255(220, 220, 220));
  content->addSubview(line);
  line_ = line;

  awakeFromNib();
}

void CollectionCell::awakeFromNib() {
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
  const double textX = 10 + side + 10;
  if (auto v = productImageView()) v->setFrame(ui::Rect(10, top, side, h - top - bottmHeight.constant));
  if (auto v = contentsLabel()) v->setFrame(ui::Rect(textX, top, w - textX - 10, 36));
  if (auto v = moneyLabel()) v->setFrame(ui::Rect(textX, top + 40, w - textX - 60, 20));
  if (auto v = salesLabel()) v->setFrame(ui::Rect(textX, top + 62, w - textX - 60, 18));
  if (auto v = addButton()) v->setFrame(ui::Rect(w - 46, h - 46, 36, 36));
  if (auto v = line_.lock()) v->setFrame(ui::Rect(0, h - loeadWedth.constant, w, loeadWedth.constant));
}

}  // namespace catalogue
