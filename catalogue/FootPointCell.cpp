#include "catalogue/FootPointCell.h"

#include "platform/ui/Screen.h"

namespace catalogue {

FootPointCell::FootPointCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  auto image = std::make_shared<ui::ImageView>(ui::Rect(10, 5.5, 72, kRowHeight - 11));
  image->setOutletName("productImageView");
  image->setContentMode(ui::ContentMode::ScaleAspectFit);
  content->addSubview(image);
  productImageView_ = image;

  auto name = std::make_shared<ui::Label>(ui::Rect(92, 8, w - 102, 36));
  name->setOutletName("contentsLabel");
  name->setFont(ui::Font::systemFont(14));
  name->setNumberOfLines(2);
  content->addSubview(name);
  contentsLabel_ = name;

  auto money = std::make_shared<ui::Label>(ui::Rect(92, 52, w - 102, 20));
  money->setOutletName("moneyLabel");
  money->setFont(ui::Font::systemFont(15));
  money->setTextColor(ui::Color::fromRGB255(255, 80, 0));
  content->addSubview(money);
  moneyLabel_ = money;
}

}  // namespace catalogue
