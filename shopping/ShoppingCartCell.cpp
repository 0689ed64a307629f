/*
 * Builds a cart row in code. The constructor adds the selection button, picture, three labels and
 * the quantity stepper, and layoutSubviews places them from the picture's side length. Both
 * dataWithCell overloads fill the row from a ShoppingCartModel through fillCommon. fillCommon also
 * picks the selection circle and can overwrite the model's isSelected. The overloads differ in
 * whether the circle is the button's image or its background, and in an extra section rule.
 */
#include "shopping/ShoppingCartCell.h"

#include "logic/shopping/CartState.h"
#include "logic/shopping/ShoppingCartModel.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace shopping {

std::shared_ptr<ShoppingCartCell> ShoppingCartCell::loadFromNib() {
  auto cell = std::make_shared<ShoppingCartCell>();
  // awakeFromNib must run before the cell is used, because layoutSubviews reads
  // goodsImageViewHeight.constant as the picture side.
  cell->awakeFromNib();
  return cell;
}

ShoppingCartCell::ShoppingCartCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  // The row starts screen-wide and kRowHeight tall; every part gets its frame later in
  // layoutSubviews.
  setFrame(ui::Rect(0, 0, ui::Screen::mainBounds().width(), kRowHeight));
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto content = contentView();
  // Frames come from layoutSubviews.
  screenparts::addPart<ui::Button>(*content, rightButton_, "rightButton", ui::ButtonType::Custom);
  screenparts::addPart<ui::ImageView>(*content, goodsImageView_, "goodsImageView")
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  screenparts::addLabel(*content, contentLabel_, "contentLabel", ui::Rect(),
                        {.font = ui::Font::systemFont(14), .lines = 2});
  screenparts::addLabel(*content, shopDetailContent_, "shopDetailContent", ui::Rect(),
                        {.font = ui::Font::systemFont(12), .color = ui::Color::grey()});
  screenparts::addLabel(*content, shopMoney_, "shopMoney", ui::Rect(),
                        {.font = ui::Font::systemFont(15), .color = screenparts::kCartRed});
  screenparts::addPart<ui::ImageView>(*content, btnImage_, "btnImage");
  auto stepButton = [&](std::weak_ptr<ui::Button>& keep, const char* outlet, const char* title) {
    auto button = screenparts::addPart<ui::Button>(*content, keep, outlet, ui::ButtonType::Custom);
    // An empty title leaves the number button untitled until fillCommon sets the quantity.
    if (*title) button->setTitle(title);
    button->setTitleColor(ui::Color::black());
  };
  stepButton(reductionButton_, "reductionButton", "-");
  stepButton(numberBtn_, "numberBtn", "");  // titled by the fill
  stepButton(addButton_, "addButton", "+");
}

void ShoppingCartCell::awakeFromNib() {
  // A side of 80 puts the text column at x 130.
  goodsImageViewHeight.constant = 80;
  layoutSubviews();
}

void ShoppingCartCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double w = frame().width();
  const double side = goodsImageViewHeight.constant;
  // With side 80 on a 375-wide row, text starts at x 130 and is 235 wide. The stepper at y 105
  // runs minus 130–160, number 160–210 and plus 210–240, over btnImage's 110-wide background.
  const double textX = 40 + side + 10;
  if (auto v = rightButton()) v->setFrame(ui::Rect(0, 55, 40, 35));
  if (auto v = goodsImageView()) v->setFrame(ui::Rect(40, 15, side, side));
  if (auto v = contentLabel()) v->setFrame(ui::Rect(textX, 12, w - textX - 10, 36));
  if (auto v = shopDetailContent()) v->setFrame(ui::Rect(textX, 50, w - textX - 10, 20));
  if (auto v = shopMoney()) v->setFrame(ui::Rect(textX, 75, w - textX - 10, 20));
  if (auto v = btnImage()) v->setFrame(ui::Rect(textX, 105, 110, 28));
  if (auto v = reductionButton()) v->setFrame(ui::Rect(textX, 105, 30, 28));
  if (auto v = numberBtn()) v->setFrame(ui::Rect(textX + 30, 105, 50, 28));
  if (auto v = addButton()) v->setFrame(ui::Rect(textX + 80, 105, 30, 28));
}

std::string ShoppingCartCell::fillCommon(ShoppingCartModel& model, int allGoods) {
  if (auto v = contentLabel()) v->setText(model.goods_name);
  if (auto v = shopMoney()) v->setText("\uFFE5" + model.goods_price);
  if (auto v = numberBtn()) v->setTitle(model.goods_num);
  if (auto v = goodsImageView()) {
    ui::ImageLoader::shared().load(v, model.goods_image, "商品默认图");
    v->setClipsToBounds(true);
    v->layer().cornerRadius = 3;
  }
  if (auto minus = reductionButton()) {
    // Minus is enabled only from quantity 2, so the cell cannot take the count below 1; a quantity
    // of "1" disables it and shows the other image.
    const bool atLeastTwo = sys::intValueOfText(model.goods_num) >= 2;
    minus->setUserInteractionEnabled(atLeastTwo);
    minus->setBackgroundImage(ui::Image::named(atLeastTwo ? "数量选择1.png" : "数量选择_点击1.png"));
  }
  if (auto plus = addButton()) plus->setUserInteractionEnabled(true);
  std::string circle = circleImageName(model.isSelected);
  // allGoods 1 forces selection on and 2 forces it off, writing the state back into the model; any
  // other value keeps model.isSelected.
  if (allGoods == 1) {
    circle = kCircleOnImage;
    model.isSelected = true;
  } else if (allGoods == 2) {
    circle = kCircleOffImage;
    model.isSelected = false;
  }
  return circle;
}

void ShoppingCartCell::dataWithCell(ShoppingCartModel& model, long long sectionIndexValue, int allGoods) {
  std::string circle = fillCommon(model, allGoods);
  // This runs after the allGoods rule, so a sectionIndexValue of 2 selects the row even when
  // allGoods is 2.
  if (sectionIndexValue == 2) {
    circle = kCircleOnImage;
    model.isSelected = true;
  }
  if (auto b = rightButton()) {
    b->setImage(ui::Image::named(circle));
    // Negative insets let the circle extend 15 points past each edge of the 40×35 button.
    b->setImageEdgeInsets(ui::EdgeInsets{-15, -15, -15, -15});
  }
}

void ShoppingCartCell::dataWithCell(ShoppingCartModel& model, int allGoods) {
  const std::string circle = fillCommon(model, allGoods);
  // This overload sets the circle as the background image and has no section rule.
  if (auto b = rightButton()) b->setBackgroundImage(ui::Image::named(circle));
}

}  // namespace shopping
