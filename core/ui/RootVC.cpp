/*
 * Gives every RootVC a left-swipe recognizer and two navigation buttons when its view loads. The
 * left button pops the navigation stack; the right button and the swipe only log. Each handler
 * holds the controller weakly and casts it back to RootVC, so it does nothing once the controller
 * is gone.
 */
#include "core/ui/RootVC.h"

#include "core/ui/GHControl.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

namespace core {

void RootVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Held weakly so that the recognizer, which the view keeps, does not keep its own controller
  // alive.
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
  swipe->addTarget(this, "swipeClick:", [weakSelf](ui::GestureRecognizer& g) {
    if (auto self = std::dynamic_pointer_cast<RootVC>(weakSelf.lock())) self->swipeClick(g);
  });
  swipe->setDirection(ui::SwipeDirection::Left);
  view()->addGestureRecognizer(swipe);
  createNavController();
}

void RootVC::swipeClick(ui::GestureRecognizer&) { sys::log("swipeClick:"); }

void RootVC::createNavController() {
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  auto left = GHControl::createButtonWithFrame(
      {0, 0, 20, 20}, "返回", this, "leftNavBtnClick:",
      [weakSelf](ui::Control& sender) {
        auto self = std::dynamic_pointer_cast<RootVC>(weakSelf.lock());
        if (auto* b = dynamic_cast<ui::Button*>(&sender); self && b) self->leftNavBtnClick(*b);
      },
      "");
  left->setOutletName("leftNavBtn");
  navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(left));
  leftNavBtn_ = left;

  auto right = GHControl::createButtonWithFrame(
      {0, 0, 20, 20}, "rightBarBtnBg.png", this, "rightNavBtnClick:",
      [weakSelf](ui::Control& sender) {
        auto self = std::dynamic_pointer_cast<RootVC>(weakSelf.lock());
        if (auto* b = dynamic_cast<ui::Button*>(&sender); self && b) self->rightNavBtnClick(*b);
      },
      "");
  right->setOutletName("rightNavBtn");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(right));
  rightNavBtn_ = right;

  // The bar is styled only when the controller is already inside a navigation controller at
  // viewDidLoad. Otherwise the buttons are still set, but the bar is left as it is.
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named("tabBarBgImage.png"), ui::BarMetrics::Default);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFont(14);
    attributes.color = ui::Color::black();
    bar->setTitleTextAttributes(attributes);
  }
}

// Pops with animation when there is a navigation controller. The log line is written either way.
void RootVC::leftNavBtnClick(ui::Button&) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
  sys::log("LeftBarClick");
}

void RootVC::rightNavBtnClick(ui::Button&) { sys::log("rightNavBtnClick:"); }

}  // namespace core
