#include "shell/TopRootVC.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screenparts/GHControl.h"

namespace core {

void TopRootVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  createNavController();
}

void TopRootVC::createNavController() {
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  auto make = [&](const char* image, const char* action, bool left) {
    return GHControl::createButtonWithFrame(
        {0, 0, 20, 20}, image, this, action,
        [weakSelf, left](ui::Control& sender) {
          auto self = std::dynamic_pointer_cast<TopRootVC>(weakSelf.lock());
          auto* button = dynamic_cast<ui::Button*>(&sender);
          if (!self || !button) return;
          left ? self->leftNavBtnClick(*button) : self->rightNavBtnClick(*button);
        },
        "");
  };
  navigationItem().setLeftBarButtonItem(
      ui::BarButtonItem::withCustomView(make("backBarIcon.png", "leftNavBtnClick:", true)));
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withCustomView(make("rightBarBtnBg.png", "rightNavBtnClick:", false)));
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named("tabBarBgImage.png"), ui::BarMetrics::Default);
    bar->setTitleTextAttributes({ui::Font::boldSystemFont(14), ui::Color::black()});
  }
}

void TopRootVC::leftNavBtnClick(ui::Button&) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void TopRootVC::rightNavBtnClick(ui::Button&) {}

}  // namespace core
