#pragma once
// The window: hosts the root controller's view, presented controllers, dialogs and overlays.
// Overlays (progress HUDs) stay above everything else; a presented controller's view goes
// just above its presenter's, below the overlays.
#include <memory>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ProgressHUD;

class Window : public View {
 public:
  // Over the screen bounds.
  Window();
  explicit Window(const Rect& frame);
  ~Window() override;

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Replaces the root. On a visible window the old root (and whatever it presents) disappears
  // and the new root appears.
  void setRootViewController(const std::shared_ptr<ViewController>& vc);
  // Makes this the application's key window and shows it: the root's view loads and appears.
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }

  // The top-most visible controller: follows presented controllers, navigation tops and
  // selected tabs.
  std::shared_ptr<ViewController> topViewController() const;
  // The progress overlays on the window, bottom first.
  std::vector<std::shared_ptr<ProgressHUD>> overlays() const;
  // The dialogs on screen (alert controllers' views, alert views, action sheets), top-most last.
  std::vector<std::shared_ptr<View>> dialogs() const;

  // The top-most visible controller that is not a dialog (the screen under an alert).
  std::shared_ptr<ViewController> topScreenController() const;

  // Puts the views of the shown controllers (the root, or the last full-screen presented
  // controller and what is presented over it) at the bottom of the window.
  void syncContent();
  // The window showing the controller's presentation chain, if any.
  static std::shared_ptr<Window> windowOf(const ViewController& vc);

  void outlineChildren(OutlineBuilder& builder) const override;
  void describeOutline(OutlineItem& item) const override;

 private:
  std::shared_ptr<ViewController> root_;
  bool visible_ = false;
  std::vector<std::weak_ptr<View>> content_;
};

}  // namespace ui
