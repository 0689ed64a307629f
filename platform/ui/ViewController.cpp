/*
 * Implements the base view controller. It loads its view on first use and keeps a parent/child
 * tree in which children_ owns the children and parent_ is a raw back pointer. Modal presentation
 * always links root ancestors, one presented controller per presenter, through presented_ and the
 * weak presenting_. Appearance callbacks come in begin/end pairs that are passed on to
 * childrenForAppearance(), with the window resynced between begin and end. Every present and
 * dismiss is appended to a process-wide transition log that tests can read and clear.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
std::vector<Transition>& transitionLog() {
  // A function-local static, so it is created on first use and shared by all controllers.
  static std::vector<Transition> log;
  return log;
}
}  // namespace

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

BarButtonItem::BarButtonItem(const std::string& title, Style style, const std::string& action, Handler handler)
    : title_(title), style_(style), action_(action), handler_(std::move(handler)) {}

BarButtonItem::BarButtonItem(const Image& image, Style style, const std::string& action, Handler handler)
    : image_(image), style_(style), action_(action), handler_(std::move(handler)) {}

// Returns false and does nothing when the item is disabled or has no handler.
bool BarButtonItem::trigger() {
  if (!enabled_ || !handler_) return false;
  // Calls a copy, so the handler may replace or clear handler_ while it runs.
  auto h = handler_;
  h(*this);
  return true;
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  // Replaces the whole side; passing null leaves that side empty.
  left_.clear();
  if (item) left_.push_back(std::move(item));
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  right_.clear();
  if (item) right_.push_back(std::move(item));
}

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Children that outlive this controller through other owners must not keep a pointer to it.
  for (auto& c : children_)
    if (c->parent_ == this) c->parent_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
  // loadingView_ blocks re-entry: a view() call made from inside loadView returns the still-null
  // view_ instead of recursing.
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    // Falls back to a plain full-screen view if an override of loadView set none.
    if (!view_) view_ = std::make_shared<View>(Screen::mainBounds());
    loadingView_ = false;
    // Runs once, after the flag is cleared, so viewDidLoad can call view() and get the loaded
    // view.
    viewDidLoad();
  }
  return view_;
}

void ViewController::loadView() {
  view_ = std::make_shared<View>(Screen::mainBounds());
  view_->setBackgroundColor(Color::white());
}

void ViewController::setTitle(const std::string& t) {
  title_ = t;
  navigationItem_.setTitle(t);
  // Creates the tab bar item if none exists, so setting a title always gives the controller one.
  tabBarItem()->setTitle(t);
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>();
  return tabBarItem_;
}

std::shared_ptr<ViewController> ViewController::parentViewController() const {
  return parent_ ? parent_->weak_from_this().lock() : nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  // Null, self and an existing child are ignored; a child of another controller is moved here.
  if (!child || child.get() == this || child->parent_ == this) return;
  child->removeFromParentViewController();
  children_.push_back(child);
  child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
  if (!parent_) return;
  // The parent's vector may own the only strong reference; keep holds this controller alive until
  // parent_ is cleared.
  auto keep = weak_from_this().lock();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; }),
                 siblings.end());
  parent_ = nullptr;
}

// Sets only the back pointer; children_ is untouched, so ownership stays with the caller.
void ViewController::adoptChild(ViewController& child) { child.parent_ = this; }

void ViewController::releaseChild(ViewController& child) {
  if (child.parent_ == this) child.parent_ = nullptr;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Returns the nearest navigation controller up the parent chain, or null.
  for (ViewController* p = parent_; p; p = p->parent_)
    if (dynamic_cast<NavigationController*>(p))
      return std::static_pointer_cast<NavigationController>(p->weak_from_this().lock());
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_)
    if (dynamic_cast<TabBarController*>(p))
      return std::static_pointer_cast<TabBarController>(p->weak_from_this().lock());
  return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
  ViewController* top = this;
  while (top->parent_) top = top->parent_;
  return top->shared_from_this();
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  // A contained controller answers for its outermost container.
  const ViewController* top = this;
  while (top->parent_) top = top->parent_;
  return top->presenting_.lock();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  auto keep = shared_from_this();
  if (appearing) {
    // A controller already on screen isn't told to appear again; the same guard applies to
    // disappearing.
    if (isOnScreen()) return;
    // Loads the view before viewWillAppear so the callback can use it.
    view();
    appearance_ = AppearanceState::Appearing;
    // Stored so the matching did-callback gets the same animated flag.
    lastAppearAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (!isOnScreen()) return;
    appearance_ = AppearanceState::Disappearing;
    lastAppearAnimated_ = animated;
    viewWillDisappear(animated);
  }
  for (auto& c : childrenForAppearance()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = shared_from_this();
  if (appearance_ == AppearanceState::Appearing) {
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(lastAppearAnimated_);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(lastAppearAnimated_);
  } else {
    // Without a pending begin there is nothing to finish, and children are left alone too.
    return;
  }
  for (auto& c : childrenForAppearance()) c->endAppearanceTransition();
}

namespace {
// The presented controllers above `vc`, bottom first.
std::vector<std::shared_ptr<ViewController>> presentedChain(const std::shared_ptr<ViewController>& vc) {
  std::vector<std::shared_ptr<ViewController>> chain;
  // Follows presented links upward, starting just above vc.
  for (auto p = vc->presentedViewController(); p; p = p->presentedViewController()) chain.push_back(p);
  return chain;
}
}  // namespace

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
  if (!vc) return;
  // Presentation is always done by the outermost container, whichever child asks.
  auto presenter = rootAncestor();
  if (presenter->presented_) {
    sys::log("Warning: attempt to present a controller while a presentation is in progress");
    return;
  }
  // Refuses a controller that is contained somewhere, is already presented, or is the presenter
  // itself.
  if (vc->parent_ || vc->presenting_.lock() || vc.get() == presenter.get()) {
    sys::log("Warning: attempt to present a controller that is already shown");
    return;
  }
  // Only full-screen presentation makes the presenter disappear; other styles leave it on screen.
  bool fullScreen = vc->presentationStyle_ == ModalPresentationStyle::FullScreen;
  bool visible = presenter->isOnScreen();
  presenter->presented_ = vc;
  vc->presenting_ = presenter;
  vc->presentedAnimated_ = animated;
  recordTransition("present", vc, animated);
  auto window = Window::windowOf(*presenter);
  vc->view();
  // Appearance runs only if the presenter was visible: the will-callbacks come first, the window
  // is synced, then the did-callbacks follow in the same order.
  if (visible) {
    if (fullScreen) presenter->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    if (window) window->syncContent();
    if (fullScreen) presenter->endAppearanceTransition();
    vc->endAppearanceTransition();
  } else if (window) {
    window->syncContent();
  }
  // The completion runs synchronously, even when animated is true.
  if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  auto self = rootAncestor();
  // If this controller's root is presenting, its whole stack above is dismissed; otherwise the
  // root's presenter dismisses it and anything it presents.
  if (self->presented_) return self->dismissChain(animated, std::move(completion));
  if (auto presenter = self->presenting_.lock()) return presenter->dismissChain(animated, std::move(completion));
}

void ViewController::dismissChain(bool animated, std::function<void()> completion) {
  auto self = shared_from_this();
  auto chain = presentedChain(self);  // kept alive until the end
  if (chain.empty()) return;
  // Example: A presents B full screen, and B presents C in another style. The chain is [B, C],
  // leaving is [C, B] when both are on screen, and A is revealed.
  bool anyFullScreen = std::any_of(chain.begin(), chain.end(),
                                   [](auto& c) { return c->presentationStyle_ == ModalPresentationStyle::FullScreen; });
  std::vector<std::shared_ptr<ViewController>> leaving;
  // The top-most controller disappears first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->isOnScreen()) leaving.push_back(*it);
  // The presenter appears again only if some full-screen controller hid it and something was
  // actually on screen.
  bool reveal = anyFullScreen && !leaving.empty();
  auto window = Window::windowOf(*self);
  recordTransition("dismiss", chain.front(), animated);
  for (auto& l : leaving) l->beginAppearanceTransition(false, animated);
  if (reveal) beginAppearanceTransition(true, animated);
  // Every link is cleared before the window resyncs, so the sync sees the presenter as the visible
  // content.
  presented_.reset();
  for (auto& c : chain) {
    c->presenting_.reset();
    c->presented_.reset();
  }
  if (window) window->syncContent();
  for (auto& l : leaving) l->endAppearanceTransition();
  if (reveal) endAppearanceTransition();
  if (completion) completion();
}

const std::vector<Transition>& ViewController::recordedTransitions() { return transitionLog(); }

void ViewController::clearRecordedTransitions() { transitionLog().clear(); }

void ViewController::recordTransition(const std::string& kind, const std::shared_ptr<ViewController>& vc,
                                      bool animated) {
  // Holds a strong reference to vc, so a logged controller stays alive until
  // clearRecordedTransitions.
  transitionLog().push_back({kind, vc, animated});
}

}  // namespace ui
