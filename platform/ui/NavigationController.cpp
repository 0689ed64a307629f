/*
 * Implements a navigation stack that owns one NavigationBar shared by every controller on it.
 * Every stack change (push, pop, pop to a controller, a new stack) builds a new vector and passes
 * it to replaceStack. replaceStack adopts newcomers and swaps the stack. When the top changes on
 * screen it runs the appearance and delegate calls. It then re-shows the top view and only
 * afterwards releases the leaving controllers. The bar holds a raw pointer to its controller, set
 * in the constructor and cleared in the destructor, and reads the top controller's navigation item
 * through it for its title, back button and outline lines.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace ui {

// Starts at the main screen's full width, 44 high at y 20; loadView sets the same frame again from
// the container's bounds.
NavigationBar::NavigationBar() { setFrame({0, 20, Screen::mainBounds().width(), 44}); }

Image NavigationBar::backgroundImage(BarMetrics metrics) const {
  auto it = backgrounds_.find(metrics);
  return it == backgrounds_.end() ? Image() : it->second;
}

// Null when the bar has no controller (set to null by the controller's destructor), when the stack
// is empty, or when there is no top controller.
NavigationItem* NavigationBar::topItem() const {
  if (!controller_) return nullptr;
  auto top = controller_->topViewController();
  return top ? &top->navigationItem() : nullptr;
}

std::string NavigationBar::shownTitle() const {
  auto* item = topItem();
  return item ? item->title() : std::string();
}

// Needs at least two controllers on the stack, no left bar items on the top item, and the top item
// not hiding it; e.g., a stack of two whose top item has one left item shows no back button.
bool NavigationBar::showsBackButton() const {
  auto* item = topItem();
  return item && controller_->viewControllers().size() > 1 && item->leftBarButtonItems().empty() &&
         !item->hidesBackButton();
}

bool NavigationBar::tapBack() {
  // A hidden bar refuses the tap as well; otherwise the tap is an animated pop through the
  // controller.
  if (!showsBackButton() || isHidden()) return false;
  controller_->popViewControllerAnimated(true);
  return true;
}

void NavigationBar::describeOutline(OutlineItem& item) const {
  item.kind = "NavigationBar";
  auto* top = topItem();
  // The title gets a line here only when there is no title view, because outlineChildren visits
  // the title view itself.
  if (top && !top->titleView()) item.texts.push_back(top->title());
  if (auto bg = backgroundImage()) item.details.push_back("background=" + bg.text());
}

namespace {
// A custom view is visited as an ordinary view and gets no bar-button line. Otherwise activate
// holds the item weakly, so a kept outline does not keep the item alive, and a tap after its
// release does nothing.
void outlineBarItem(OutlineBuilder& b, const std::shared_ptr<BarButtonItem>& bi, const std::string& side) {
  if (!bi) return;
  if (auto custom = bi->customView()) {
    b.visit(*custom);
    return;
  }
  OutlineItem it;
  it.kind = "BarButton";
  it.name = side;
  if (!bi->title().empty()) it.texts.push_back(bi->title());
  if (bi->image()) it.details.push_back("image=" + bi->image().text());
  if (!bi->isEnabled()) it.states.push_back("disabled");
  if (!bi->actionName().empty()) it.actions.push_back(bi->actionName());
  it.actionable = bi->isEnabled();
  std::weak_ptr<BarButtonItem> weak = bi;
  it.activate = [weak] {
    if (auto i = weak.lock()) i->trigger();
  };
  b.add(std::move(it));
}
}  // namespace

// Lines follow on-screen order: back button, left items, title view, then right items. The back
// line reaches the bar through shared_from_this, so the bar must be owned by a shared_ptr, as the
// controller's bar_ is, and it captures the bar weakly.
void NavigationBar::outlineChildren(OutlineBuilder& builder) const {
  auto* top = topItem();
  if (!top) return;
  if (showsBackButton()) {
    OutlineItem back;
    back.kind = "BackButton";
    back.texts.push_back("返回");
    back.actionable = true;
    auto self = std::static_pointer_cast<NavigationBar>(const_cast<NavigationBar*>(this)->shared_from_this());
    std::weak_ptr<NavigationBar> weak = self;
    back.activate = [weak] {
      if (auto b = weak.lock()) b->tapBack();
    };
    builder.add(std::move(back));
  }
  for (auto& i : top->leftBarButtonItems()) outlineBarItem(builder, i, "left");
  if (auto tv = top->titleView()) builder.visit(*tv);
  for (auto& i : top->rightBarButtonItems()) outlineBarItem(builder, i, "right");
}

namespace {
// The stack's view: the bar reads first in outlines, though it is drawn on top.
class NavigationContainerView : public View {
 public:
  using View::View;
  // Two passes list every NavigationBar subview before all other subviews, keeping the relative
  // order within each group.
  void outlineChildren(OutlineBuilder& builder) const override {
    for (auto& s : subviews())
      if (dynamic_cast<const NavigationBar*>(s.get())) builder.visit(*s);
    for (auto& s : subviews())
      if (!dynamic_cast<const NavigationBar*>(s.get())) builder.visit(*s);
  }
};
}  // namespace

// The bar is created once and lives as long as the controller; its back pointer lets bar queries
// read this stack.
NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) { bar_->controller_ = this; }

// Detaches root from any former parent before adopting it; a null root leaves an empty stack.
// children_ mirrors stack_ after every change.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
  if (root) {
    root->removeFromParentViewController();
    stack_.push_back(root);
    children_ = stack_;
    adoptChild(*root);
  }
}

// Clears the bar's raw back pointer, so a bar still held elsewhere answers no top item instead of
// reading a destroyed controller.
NavigationController::~NavigationController() { bar_->controller_ = nullptr; }

void NavigationController::loadView() {
  auto v = std::make_shared<NavigationContainerView>(Screen::mainBounds());
  v->setBackgroundColor(Color::white());
  bar_->setFrame({0, 20, v->bounds().width(), 44});
  v->addSubview(bar_);
  setView(v);
  showTopView();
}

// Does nothing before the view loads; loadView calls it once the view exists. Removes every
// subview but the bar, iterating a copy because removal changes the list. Inserts the top view at
// index 0, sized to the container, then raises the bar so it draws over the content.
void NavigationController::showTopView() {
  if (!isViewLoaded()) return;
  auto v = viewIfLoaded();
  for (auto& s : std::vector<std::shared_ptr<View>>(v->subviews()))
    if (s != bar_) s->removeFromSuperview();
  if (auto top = topViewController()) {
    auto tv = top->view();
    tv->setFrame(v->bounds());
    v->insertSubview(tv, 0);
  }
  v->bringSubviewToFront(bar_);
}

void NavigationController::updateBottomBar() {
  if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

// Only the top controller receives forwarded appearance calls; covered controllers on the stack
// get none.
std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
  if (auto top = topViewController()) return {top};
  return {};
}

// Climbs to the outermost parent, so a controller presented from an enclosing controller counts as
// visible before the top of this stack.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  const ViewController* outer = this;
  while (outer->parentViewController()) outer = outer->parentViewController().get();
  if (auto p = outer->presentedViewController()) return p;
  return topViewController();
}

void NavigationController::replaceStack(std::vector<std::shared_ptr<ViewController>> stack, const std::string& kind,
                                        bool animated, const std::shared_ptr<ViewController>& subject) {
  // keep holds this controller, and oldStack the old controllers, alive through the callbacks
  // below. Controllers in oldStack but absent from the new stack are flagged movingFromParent_ and
  // released only at the end, so their disappearance calls still see this parent. Controllers new
  // to the stack are detached from any former parent and adopted.
  auto keep = shared_from_this();
  auto oldStack = stack_;  // keeps the removed controllers alive through the transition
  auto oldTop = topViewController();
  std::vector<std::shared_ptr<ViewController>> leaving;
  for (auto& vc : oldStack)
    if (std::find(stack.begin(), stack.end(), vc) == stack.end()) {
      vc->movingFromParent_ = true;
      leaving.push_back(vc);
    }
  for (auto& vc : stack) {
    if (std::find(oldStack.begin(), oldStack.end(), vc) == oldStack.end()) {
      vc->removeFromParentViewController();
      adoptChild(*vc);
    }
  }
  stack_ = std::move(stack);
  children_ = stack_;
  lastAnimated_ = animated;
  if (subject) recordTransition(kind, subject, animated);
  auto newTop = topViewController();
  // Runs only when the top changes while on screen. Order: load the new top's view, delegate
  // will-show, begin both transitions, swap views, update the tab bar, end both transitions,
  // delegate did-show. E.g., popping [A,B] to [A] sends B its will-disappear and A its will-appear
  // before B's view is removed.
  if (oldTop != newTop && isOnScreen()) {
    if (newTop) newTop->view();
    auto d = delegate();
    if (d && newTop) d->willShowViewController(*this, *newTop, animated);
    if (oldTop) oldTop->beginAppearanceTransition(false, animated);
    if (newTop) newTop->beginAppearanceTransition(true, animated);
    showTopView();
    updateBottomBar();
    if (oldTop) oldTop->endAppearanceTransition();
    if (newTop) newTop->endAppearanceTransition();
    if (d && newTop) d->didShowViewController(*this, *newTop, animated);
  } else {
    showTopView();
    updateBottomBar();
  }
  // Leaving controllers keep their navigation controller through their disappearance calls.
  for (auto& vc : leaving) {
    vc->movingFromParent_ = false;
    // Checks membership against the current stack_, so only controllers still off the stack after
    // the callbacks are released.
    if (std::find(stack_.begin(), stack_.end(), vc) == stack_.end()) releaseChild(*vc);
  }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
  // Refuses null, a controller already on this stack, one with any parent, and one being
  // presented; it logs the warning and changes nothing.
  if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end() || vc->parentViewController() ||
      vc->presentingViewController()) {
    sys::log("Warning: pushing a controller that is already shown is not supported");
    return;
  }
  auto stack = stack_;
  stack.push_back(vc);
  replaceStack(std::move(stack), "push", animated, vc);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped: a stack of zero or one controller answers null and stays as it is.
  if (stack_.size() <= 1) return nullptr;
  auto popped = stack_.back();
  auto stack = stack_;
  stack.pop_back();
  replaceStack(std::move(stack), "pop", animated, popped);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.size() <= 1) return {};
  return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
  auto it = std::find(stack_.begin(), stack_.end(), vc);
  // An absent vc, or a vc already on top, pops nothing. E.g., popping [A,B,C,D] to B answers [C,D]
  // and records the transition with D, the old top.
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  std::vector<std::shared_ptr<ViewController>> stack(stack_.begin(), it + 1);
  replaceStack(std::move(stack), "pop", animated, popped.back());
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
  // An empty vector clears the stack and records no transition, because the subject is null.
  auto subject = vcs.empty() ? nullptr : vcs.back();
  replaceStack(std::move(vcs), "stack", animated, subject);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  (void)animated;
  bar_->setHidden(hidden);
}

}  // namespace ui
