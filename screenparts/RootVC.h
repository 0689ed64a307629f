#pragma once
// Base of most screens: a 20x20 back button (image "返回") that pops the screen, a 20x20 right
// button (image "rightBarBtnBg.png") that only logs unless a screen overrides it, and the look of
// the navigation bar that holds the screen ("tabBarBgImage.png", bold 14-point black titles).
// The bar is shared by the whole stack, so the look stays for later screens of the stack.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ViewController.h"

namespace screenparts {

class RootVC : public ui::ViewController {
 public:
  // Subclasses call RootVC::viewDidLoad() first.
  void viewDidLoad() override;

  // The right-to-left swipe on the screen's view: logs only.
  virtual void swipeClick(ui::GestureRecognizer& recognizer);
  // Builds both bar buttons and styles the bar of the holding navigation controller.
  virtual void createNavController();
  // Pops the stack (animated) and logs "LeftBarClick".
  virtual void leftNavBtnClick(ui::Button& sender);
  // Logs only.
  virtual void rightNavBtnClick(ui::Button& sender);

  // The bar buttons made by createNavController (outlets "leftNavBtn", "rightNavBtn").
  std::shared_ptr<ui::Button> leftNavBtn() const { return leftNavBtn_.lock(); }
  std::shared_ptr<ui::Button> rightNavBtn() const { return rightNavBtn_.lock(); }

 private:
  std::weak_ptr<ui::Button> leftNavBtn_;
  std::weak_ptr<ui::Button> rightNavBtn_;
};

}  // namespace screenparts
