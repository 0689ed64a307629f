/*
 * Builds the empty-cart view in code and, on each layout pass, places its three parts around the
 * view's vertical middle.
 */
#include "shopping/ShoppingCartBackView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screenparts/Palette.h"

namespace shopping {

// No frames are set here; layoutSubviews places the parts, so the view can be created at any size.
std::shared_ptr<ShoppingCartBackView> ShoppingCartBackView::loadFromNib() {
  auto view = std::make_shared<ShoppingCartBackView>();
  view->setBackgroundColor(ui::Color::white());

  auto picture = std::make_shared<ui::ImageView>();
  picture->setImage(ui::Image::named("购物车空"));
  view->addSubview(picture);
  view->picture_ = picture;

  auto note = std::make_shared<ui::Label>();
  note->setText("购物车还是空的，去挑几件中意的商品吧");
  note->setFont(ui::Font::systemFont(14));
  note->setTextColor(screenparts::kCaptionText);
  note->setTextAlignment(ui::TextAlignment::Center);
  view->addSubview(note);
  view->note_ = note;

  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  button->setOutletName("goLookButton");
  button->setTitle("去逛逛");
  button->setTitleColor(ui::Color::white());
  button->setBackgroundColor(screenparts::kCartRed);
  button->layer().cornerRadius = 4;
  view->addSubview(button);
  view->goLookButton_ = button;
  return view;
}

void ShoppingCartBackView::layoutSubviews() {
  const double w = bounds().width();
  const double h = bounds().height();
  // For a 400-high view the 80-square picture spans y 70 to 150, the note y 160 to 180, and the
  // 120×36 button starts at y 200. The note spans the width less 20 on each side.
  if (auto v = picture_.lock()) v->setFrame(ui::Rect(w / 2 - 40, h / 2 - 130, 80, 80));
  if (auto v = note_.lock()) v->setFrame(ui::Rect(20, h / 2 - 40, w - 40, 20));
  if (auto v = goLookButton_.lock()) v->setFrame(ui::Rect(w / 2 - 60, h / 2, 120, 36));
}

}  // namespace shopping
