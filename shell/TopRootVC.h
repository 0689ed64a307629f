#pragma once
// A second screen base with RootVC's navigation bar, a "backBarIcon.png" back button, and no
// swipe recognizer or log lines. Nothing derives from it yet.
#include <memory>

#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}

namespace shell {

class TopRootVC : public ui::ViewController {
 public:
  void viewDidLoad() override;
  virtual void createNavController();
  // Pops the screen (animated).
  virtual void leftNavBtnClick(ui::Button& sender);
  virtual void rightNavBtnClick(ui::Button& sender);
  void didReceiveMemoryWarning() override {}
};

// The empty screen.
class ViewController : public ui::ViewController {
 public:
  void viewDidLoad() override { ui::ViewController::viewDidLoad(); }
  void didReceiveMemoryWarning() override {}
};

}  // namespace shell
