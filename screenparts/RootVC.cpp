/*
 * Base screen controller: once its view loads it adds a left-swipe recogniser, builds the two
 * navigation-bar buttons and styles the bar of the navigation controller holding it. Taps and the
 * swipe reach the member methods through wiring handlers that hold the screen weakly, so they do
 * nothing once the screen is gone. The button fields are weak and never keep a button alive.
 */
#include "screenparts/RootVC.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "screenparts/GHControl.h"
#include "screenparts/Wiring.h"

namespace screenparts {

void RootVC::viewDidLoad() {
  // The base viewDidLoad runs first so view() is ready before the recogniser is added to it.
  ui::ViewController::viewDidLoad();
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
  screenparts::onGesture(*swipe, selfAs<RootVC>(), "swipeClick:", &RootVC::swipeClick);
  swipe->setDirection(ui::SwipeDirection::Left);
  view()->addGestureRecognizer(swipe);
  // Virtual, so a subclass override replaces both buttons and the bar styling.
  createNavController();
}

void RootVC::swipeClick(ui::GestureRecognizer&) { sys::log("swipeClick:"); }

void RootVC::createNavController() {
  auto self = selfAs<RootVC>();
  // Both buttons are 20x20 at the origin; `this` and the action name register the target, while
  // the tap handler holds the screen weakly.
  auto barButton = [&](const char* image, const char* action, void (RootVC::*method)(ui::Button&), const char* outlet) {
    auto button = GHControl::createButtonWithFrame({0, 0, 20, 20}, image, this, action, tapHandler(self, method), "");
    button->setOutletName(outlet);
    return button;
  };
  auto left = barButton("返回", "leftNavBtnClick:", &RootVC::leftNavBtnClick, "leftNavBtn");
  navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(left));
  // Weak: the field never keeps the button alive, and leftNavBtn() is null once nothing else holds
  // it.
  leftNavBtn_ = left;
  auto right = barButton("rightBarBtnBg.png", "rightNavBtnClick:", &RootVC::rightNavBtnClick, "rightNavBtn");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(right));
  rightNavBtn_ = right;

  // Without a holding navigation controller only the buttons are set and the bar look is left
  // alone.
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named("tabBarBgImage.png"), ui::BarMetrics::Default);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFont(14);
    attributes.color = ui::Color::black();
    bar->setTitleTextAttributes(attributes);
  }
}

void RootVC::leftNavBtnClick(ui::Button&) {
  // A screen without a navigation controller only logs.
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
  sys::log("LeftBarClick");
}

void RootVC::rightNavBtnClick(ui::Button&) { sys::log("rightNavBtnClick:"); }

}  // namespace screenparts
