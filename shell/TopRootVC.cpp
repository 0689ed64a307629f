/*
 * Builds the navigation bar of screens derived from TopRootVC. On load it adds a 20×20 back-icon
 * button on the left that pops the screen and an image button on the right that does nothing
 * unless overridden. When a navigation controller is present, it also sets the bar's background
 * image and a 14-point bold black title.
 */
#include "shell/TopRootVC.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screenparts/GHControl.h"
#include "screenparts/Wiring.h"

namespace shell {

void TopRootVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  createNavController();
}

void TopRootVC::createNavController() {
  auto self = selfAs<TopRootVC>();
  // Each button gets both the selector-style action name and a tap handler bound to the shared
  // self and the given member, so a subclass override of the virtual handler is the one called.
  auto make = [&](const char* image, const char* action, void (TopRootVC::*method)(ui::Button&)) {
    return screenparts::GHControl::createButtonWithFrame({0, 0, 20, 20}, image, this, action,
                                                         screenparts::tapHandler(self, method), "");
  };
  navigationItem().setLeftBarButtonItem(
      ui::BarButtonItem::withCustomView(make("backBarIcon.png", "leftNavBtnClick:", &TopRootVC::leftNavBtnClick)));
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withCustomView(make("rightBarBtnBg.png", "rightNavBtnClick:", &TopRootVC::rightNavBtnClick)));
  // Without a navigation controller the bar items are still set on navigationItem, but the bar's
  // image and title style are skipped.
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named("tabBarBgImage.png"), ui::BarMetrics::Default);
    bar->setTitleTextAttributes({ui::Font::boldSystemFont(14), ui::Color::black()});
  }
}

void TopRootVC::leftNavBtnClick(ui::Button&) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Empty, so the right button does nothing unless a subclass overrides it.
void TopRootVC::rightNavBtnClick(ui::Button&) {}

}  // namespace shell
