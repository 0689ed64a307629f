#pragma once
// Navigation stacks with one bar shared by the whole stack. A pushed controller without a
// left bar item gets the platform back button ("返回"), which pops. A controller that leaves the
// stack (pop, pop to a controller, a new stack) keeps its navigation controller through its
// viewWillDisappear and viewDidDisappear, and loses it after them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

enum class BarMetrics { Default, Compact, DefaultPrompt, CompactPrompt };
enum class BarStyle { Default, Black };

class NavigationBar : public View {
 public:
  NavigationBar();

  void setBackgroundImage(const Image& image, BarMetrics metrics = BarMetrics::Default) {
    backgrounds_[metrics] = image;
  }
  Image backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
  const Image& shadowImage() const { return shadow_; }
  void setShadowImage(const Image& i) { shadow_ = i; }
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(const TextAttributes& a) { titleAttributes_ = a; }
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(const Color& c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }

  // The title shown now: the top item's title view is shown instead when set.
  std::string shownTitle() const;
  // The top controller's navigation item, and whether the back button shows.
  NavigationItem* topItem() const;
  bool showsBackButton() const;
  // Taps the back button: pops (answers false when there is none).
  bool tapBack();

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  friend class NavigationController;
  NavigationController* controller_ = nullptr;
  std::map<BarMetrics, Image> backgrounds_;
  Image shadow_;
  TextAttributes titleAttributes_;
  std::optional<Color> barTint_;
  bool translucent_ = true;
  BarStyle barStyle_ = BarStyle::Default;
};

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
  virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

class NavigationController : public ViewController {
 public:
  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> root);
  ~NavigationController() override;
  static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root) {
    return std::make_shared<NavigationController>(std::move(root));
  }

  void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
  // The popped controller; null at the root.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  // The popped controllers, bottom first.
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                   bool animated);
  // A copy of the stack, root first.
  std::vector<std::shared_ptr<ViewController>> viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  // The top controller, or what it (or this controller) presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  std::shared_ptr<NavigationBar> navigationBar() const { return bar_; }
  bool isNavigationBarHidden() const { return bar_->isHidden(); }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  bool lastOperationAnimated() const { return lastAnimated_; }

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

  void loadView() override;
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

 private:
  void replaceStack(std::vector<std::shared_ptr<ViewController>> stack, const std::string& kind, bool animated,
                    const std::shared_ptr<ViewController>& subject);
  void showTopView();
  void updateBottomBar();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  bool lastAnimated_ = false;
};

}  // namespace ui
