#pragma once
// View controllers: a lazily loaded view, the appearance calls at the moments the platform
// makes them, containment and modal presentation.
//
// Controllers are std::shared_ptr; a parent keeps its children and a presenter its presented
// controller strongly; the links back (parent, presenting) are weak.
//
// Appearance order, as on the phone:
//   push/tab switch/present: [new view loads] old.viewWillDisappear, new.viewWillAppear,
//                            old.viewDidDisappear, new.viewDidAppear
//   pop/dismiss:             top.viewWillDisappear, revealed.viewWillAppear,
//                            top.viewDidDisappear, revealed.viewDidAppear
// Containers forward the calls to their visible child after their own. Transitions complete at
// once (no animation time); the animated flag is recorded. Controllers that are not on screen
// get no appearance calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarController;
class TabBarItem;

class BarButtonItem {
 public:
  enum class Style { Plain, Bordered, Done };
  using Handler = std::function<void(BarButtonItem&)>;

  // An item showing a custom view (usually a button with its own targets).
  explicit BarButtonItem(std::shared_ptr<View> customView);
  BarButtonItem(const std::string& title, Style style, const std::string& action, Handler handler);
  BarButtonItem(const Image& image, Style style, const std::string& action, Handler handler);
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view) {
    return std::make_shared<BarButtonItem>(std::move(view));
  }

  std::shared_ptr<View> customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const Image& image() const { return image_; }
  void setImage(const Image& i) { image_ = i; }
  Style style() const { return style_; }
  const std::string& actionName() const { return action_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

  // A tap on an item without a custom view runs its action (not when disabled).
  bool trigger();

 private:
  std::shared_ptr<View> customView_;
  std::string title_;
  Image image_;
  Style style_ = Style::Plain;
  std::string action_;
  Handler handler_;
  bool enabled_ = true;
  int tag_ = 0;
};

class NavigationItem {
 public:
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  std::shared_ptr<View> titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); }
  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { left_ = std::move(items); }
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { right_ = std::move(items); }
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool h) { hidesBack_ = h; }
  std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); }

 private:
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::vector<std::shared_ptr<BarButtonItem>> left_;
  std::vector<std::shared_ptr<BarButtonItem>> right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBack_ = false;
};

enum class ModalPresentationStyle { FullScreen, OverFullScreen, PageSheet, FormSheet, Custom };

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// One recorded transition: "root", "push", "pop", "present", "dismiss", "tab".
struct Transition {
  std::string kind;
  std::weak_ptr<class ViewController> controller;  // the pushed/popped/presented/... controller
  bool animated = false;
};

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, loaded on first access: loadView, then viewDidLoad.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  void setView(std::shared_ptr<View> v) { view_ = std::move(v); }
  void loadViewIfNeeded() { view(); }

  // Builds a plain white view over the screen bounds. Screens build their layout in viewDidLoad
  // (or override this and call setView).
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void didReceiveMemoryWarning() {}
  virtual bool prefersStatusBarHidden() const { return false; }

  // Setting the title also sets the navigation item's and the tab bar item's title.
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& t);
  NavigationItem& navigationItem() { return navigationItem_; }
  const NavigationItem& navigationItem() const { return navigationItem_; }
  // Created on first access.
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
  void setHidesBottomBarWhenPushed(bool h) { hidesBottomBar_ = h; }
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsInsets_ = a; }

  // Containment.
  std::shared_ptr<ViewController> parentViewController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  // The nearest container of that kind above this controller; null when not contained.
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  // True during the disappearance calls of a controller that is leaving its navigation stack:
  // it still has its parent then, and loses it after them.
  bool isMovingFromParentViewController() const { return movingFromParent_; }

  // Modal presentation. The presentation belongs to the outermost container of this controller.
  // Presenting while that container already presents something is ignored (logged), like the
  // platform. A full-screen presentation takes the presenter off screen; an over-full-screen one
  // (alerts) leaves it where it is, with no appearance calls.
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
  void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                             std::function<void()> completion = {});
  // Dismisses what this controller presents (with everything above it), or, when it presents
  // nothing, this controller's own presentation.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const;
  // Whether the last presentation of this controller was animated.
  bool wasPresentedAnimated() const { return presentedAnimated_; }

  AppearanceState appearanceState() const { return appearance_; }
  // Between viewWillAppear and viewWillDisappear.
  bool isOnScreen() const {
    return appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared;
  }

  template <class T>
  std::shared_ptr<T> selfAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

  // Container plumbing (used by the platform's containers and the window).
  // Children that appear and disappear with this controller (default: all children).
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return children_; }
  // will-calls on this controller, then on childrenForAppearance (recursively).
  void beginAppearanceTransition(bool appearing, bool animated);
  // did-calls, in the same order.
  void endAppearanceTransition();
  // Outermost container (this controller when it has no parent).
  std::shared_ptr<ViewController> rootAncestor();

  // Transitions since the last clear, in order (tests read them).
  static const std::vector<Transition>& recordedTransitions();
  static void clearRecordedTransitions();
  static void recordTransition(const std::string& kind, const std::shared_ptr<ViewController>& vc, bool animated);

 protected:
  // For containers: sets/clears the parent link without adding to children_.
  void adoptChild(ViewController& child);
  void releaseChild(ViewController& child);

 private:
  friend class NavigationController;
  friend class TabBarController;
  friend class Window;
  void dismissChain(bool animated, std::function<void()> completion);

  std::shared_ptr<View> view_;
  std::string title_;
  NavigationItem navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBar_ = false;
  bool adjustsInsets_ = true;
  ViewController* parent_ = nullptr;  // cleared by the parent when it goes away
  std::vector<std::shared_ptr<ViewController>> children_;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  bool presentedAnimated_ = false;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  bool lastAppearAnimated_ = false;
  bool loadingView_ = false;
  bool movingFromParent_ = false;
};

}  // namespace ui
