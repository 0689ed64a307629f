/*
 * Builds and drives the add-to-cart confirmation panel. createTipView has to run first, because
 * show and animalMoveImage do nothing while tipView_ is empty, and the success path of addToCart
 * goes through show. The style given at construction sets the geometry, the colour, how long the
 * panel shows and which success test the cart request uses. The goodsList and favourites presets
 * are two fixed sets of these values.
 */
#include "catalogue/AddCartTip.h"

#include "logic/core/net/Call.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"

namespace catalogue {

AddCartTipStyle AddCartTipStyle::goodsList() {
  return {90, 5, ui::Color::black(), 45, 50, 25, 0.8, core::SuccessTest::Standard};
}

AddCartTipStyle AddCartTipStyle::favourites() {
  return {30, 4, screenparts::kTipGrey, 60, 59, 30, 1.5, core::SuccessTest::NonZero};
}

std::shared_ptr<ui::View> AddCartTip::createTipView(ui::View& parent) {
  const ui::Rect screen = ui::Screen::mainBounds();
  const double w = screen.width();
  const double h = screen.height();
  const double tipWidth = w - 2 * style_.x;
  const double tipHeight = h / style_.heightDivisor;
  // The top edge is always h/2 - h/8, three eighths down the screen, whatever the height divisor.
  // For the goods list on a 375 x 667 screen: width 375 - 180 = 195, height 667 / 5 = 133.4, y
  // 333.5 - 83.375 = 250.125.
  tipView_ = std::make_shared<ui::View>(ui::Rect(style_.x, h / 2 - h / 8, tipWidth, tipHeight));
  tipView_->setOutletName("tipView");
  tipView_->setBackgroundColor(style_.background);
  tipView_->setAlpha(0.8);
  tipView_->layer().cornerRadius = 5;
  tipView_->setClipsToBounds(true);

  // With the goods-list style the label's top edge sits 45 points above the panel's bottom (133.4
  // - 45 = 88.4 in the example above).
  auto label = screenparts::GHControl::createLabelWithFrame(ui::Rect(0, tipHeight - style_.labelBottom, tipWidth, 40),
                                                            16, "加入购物车成功");
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Center);
  tipView_->addSubview(label);

  // The goods list's image is 50 wide at tipWidth / 2 - 25, so it is centred horizontally.
  auto image = screenparts::GHControl::createImageViewWithFrame(
      ui::Rect(tipWidth / 2 - style_.imageHalf, 10, style_.imageSize, style_.imageSize), "添加购物成功");
  tipView_->addSubview(image);

  tipView_->setHidden(true);
  parent.addSubview(tipView_);
  return tipView_;
}

void AddCartTip::show() {
  if (!tipView_) return;
  tipView_->setHidden(false);
  // The timer captures only a weak pointer, so it never keeps the panel alive. If the view is gone
  // when the timer fires, it does nothing.
  std::weak_ptr<ui::View> tip = tipView_;
  disappear_ = sys::RunLoop::main().scheduleTimer(style_.seconds, false, [tip](sys::Timer&) {
    if (auto view = tip.lock()) view->setHidden(true);
  });
}

void AddCartTip::addToCart(std::shared_ptr<ui::ViewController> asker, const std::string& goodsId) {
  core::Call(std::move(asker), "app/cart/add", Value{{"goods_id", goodsId}, {"goods_num", "1"}})
      .test(style_.addTest)
      .hackerRule(false)
      .onSuccess([this](const Value&) { show(); })
      .onRefused([](const Value&) { screenparts::showToast("添加失败，请稍后再试"); })
      .send();
}

void AddCartTip::animalMoveImage() {
  if (tipView_) tipView_->setHidden(true);
}

}  // namespace catalogue
