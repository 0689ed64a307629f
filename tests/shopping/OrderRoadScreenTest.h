#pragma once
// Fixture of the order road's screen tests: the demo back end, the demo account signed in, the
// tab shell on screen; screens are pushed on the home tab's stack as their openers push them.
#include <memory>
#include <string>

#include "../catalogue/CatalogueScreenTest.h"
#include "platform/ui/NavigationController.h"

class OrderRoadScreenTest : public CatalogueScreenTest {
 protected:
  void SetUp() override {
    demo_ = demo::installDemo(app.backend());
    launchSignedIn(app);
    root_ = app.screen();
    shoptest::forgetRequestsAndToasts(app);
  }

  std::shared_ptr<ui::NavigationController> nav() const { return root_->navigationController(); }
  size_t stackSize() const { return nav()->viewControllers().size(); }

  // Pushes the screen on the home stack and lets its first requests answer.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
    screen->setHidesBottomBarWhenPushed(true);
    nav()->pushViewController(screen, true);
    app.runUntilIdle();
    return screen;
  }

  void backToRoot() { nav()->popToRootViewControllerAnimated(false); }

  static Value ok(const Value& data, const std::string& msg = "") {
    return Value{{"code", 1}, {"msg", msg}, {"data", data}};
  }

  std::shared_ptr<demo::DemoBackend> demo_;
  std::shared_ptr<ui::ViewController> root_;
};
