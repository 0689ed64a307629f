/*
 * Implements tab bar items whose title attributes fall back to one shared static table, a tab bar
 * view that reads its items and selection from its controller, and the controller that owns the
 * child controllers and shows only the selected one. Selection changes go through
 * setSelectedIndex, which brackets the view swap in showSelectedView with begin and end appearance
 * transitions when on screen; tapTab wraps it with the delegate's veto and notice. The bar holds a
 * raw back pointer to the controller, set in the controller's constructor and cleared in its
 * destructor.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// Function-local static shared by every TabBarItem; resetAppearance empties it.
std::map<ControlState, TextAttributes>& appearanceAttributes() {
  static std::map<ControlState, TextAttributes> m;
  return m;
}
}  // namespace

// The item's own entry for the state wins, then the shared appearance entry, then default
// TextAttributes; there is no fallback to the Normal state.
TextAttributes TabBarItem::titleTextAttributes(ControlState state) const {
  auto it = attributes_.find(state);
  return it != attributes_.end() ? it->second : appearanceTitleTextAttributes(state);
}

void TabBarItem::setAppearanceTitleTextAttributes(const TextAttributes& a, ControlState state) {
  appearanceAttributes()[state] = a;
}

TextAttributes TabBarItem::appearanceTitleTextAttributes(ControlState state) {
  auto it = appearanceAttributes().find(state);
  return it != appearanceAttributes().end() ? it->second : TextAttributes{};
}

void TabBarItem::resetAppearance() { appearanceAttributes().clear(); }

// Pins the bar to the bottom 49 points of the main screen; loadView frames it again against the
// controller's root view.
TabBar::TabBar() {
  auto b = Screen::mainBounds();
  setFrame({0, b.height() - 49, b.width(), 49});
}

std::vector<std::shared_ptr<TabBarItem>> TabBar::items() const {
  std::vector<std::shared_ptr<TabBarItem>> out;
  // Empty while no controller is attached; the order follows viewControllers().
  if (controller_)
    for (auto& vc : controller_->viewControllers()) out.push_back(vc->tabBarItem());
  return out;
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
  if (!controller_) return nullptr;
  auto sel = controller_->selectedViewController();
  return sel ? sel->tabBarItem() : nullptr;
}

void TabBar::describeOutline(OutlineItem& item) const { item.kind = "TabBar"; }

void TabBar::outlineChildren(OutlineBuilder& builder) const {
  if (!controller_) return;
  auto items = this->items();
  // Each tab's action captures a weak controller and its index, so activating it after the
  // controller is gone does nothing.
  std::weak_ptr<ViewController> weak = controller_->weak_from_this();
  for (size_t i = 0; i < items.size(); ++i) {
    OutlineItem it;
    it.kind = "Tab";
    it.texts.push_back(items[i]->title());
    if (items[i]->badgeValue()) it.details.push_back("badge=" + quoted(*items[i]->badgeValue()));
    if (i == controller_->selectedIndex()) it.states.push_back("selected");
    if (!items[i]->isEnabled()) it.states.push_back("disabled");
    // Disabled tabs stay listed with a disabled state but cannot be activated.
    it.actionable = items[i]->isEnabled();
    it.activate = [weak, i] {
      if (auto c = std::dynamic_pointer_cast<TabBarController>(weak.lock())) c->tapTab(i);
    };
    builder.add(std::move(it));
  }
}

// The bar gets a raw back pointer; the destructor clears it so items() and outlineChildren then
// see no controller.
TabBarController::TabBarController() : bar_(std::make_shared<TabBar>()) { bar_->controller_ = this; }

TabBarController::~TabBarController() { bar_->controller_ = nullptr; }

void TabBarController::loadView() {
  auto v = std::make_shared<View>(Screen::mainBounds());
  v->setBackgroundColor(Color::white());
  auto b = v->bounds();
  // The bar spans the bottom 49 points of the root view, which fills the main screen.
  bar_->setFrame({0, b.height() - 49, b.width(), 49});
  v->addSubview(bar_);
  setView(v);
  // Puts the currently selected child's view in place as soon as the root view exists.
  showSelectedView();
}

// Does nothing before the view loads; afterwards the root view holds only the bar and at most the
// selected child's view.
void TabBarController::showSelectedView() {
  if (!isViewLoaded()) return;
  auto v = viewIfLoaded();
  // Iterates a copy because removeFromSuperview changes the subview list.
  for (auto& s : std::vector<std::shared_ptr<View>>(v->subviews()))
    if (s != bar_) s->removeFromSuperview();
  if (auto sel = selectedViewController()) {
    auto sv = sel->view();
    sv->setFrame(v->bounds());
    // Index 0 puts the child's view behind the bar, which is also brought to the front below.
    v->insertSubview(sv, 0);
  }
  v->bringSubviewToFront(bar_);
  updateTabBarVisibility();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
  if (auto sel = selectedViewController()) return {sel};
  return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
  // Holds the old children until the method returns, since releaseChild and the reassignment of
  // tabs_ may drop their last references.
  auto keep = tabs_;
  auto oldSel = selectedViewController();
  for (auto& vc : tabs_) releaseChild(*vc);
  for (auto& vc : vcs) {
    // Detaches each new child from any previous parent before adopting it.
    vc->removeFromParentViewController();
    adoptChild(*vc);
  }
  tabs_ = std::move(vcs);
  children_ = tabs_;
  // An index past the new count resets to 0; e.g. index 3 with two new tabs becomes 0.
  if (selected_ >= tabs_.size()) selected_ = 0;
  auto newSel = selectedViewController();
  // Appearance calls are sent only when the selected controller changes while on screen; otherwise
  // only the views are swapped.
  if (oldSel != newSel && isOnScreen()) {
    // Loads the incoming view before its appearance transition begins.
    if (newSel) newSel->view();
    if (oldSel) oldSel->beginAppearanceTransition(false, animated);
    if (newSel) newSel->beginAppearanceTransition(true, animated);
    showSelectedView();
    if (oldSel) oldSel->endAppearanceTransition();
    if (newSel) newSel->endAppearanceTransition();
  } else {
    showSelectedView();
  }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void TabBarController::setSelectedIndex(size_t index) {
  // An out-of-range or unchanged index returns before anything is recorded or any appearance call
  // is made.
  if (index >= tabs_.size() || index == selected_) return;
  // Keeps the controller alive through the appearance callbacks.
  auto keep = shared_from_this();
  auto oldSel = selectedViewController();
  selected_ = index;
  auto newSel = selectedViewController();
  recordTransition("tab", newSel, false);
  if (isOnScreen()) {
    // Loads the incoming view before the transitions; the old one disappears before the new one
    // appears.
    newSel->view();
    if (oldSel) oldSel->beginAppearanceTransition(false, false);
    newSel->beginAppearanceTransition(true, false);
    showSelectedView();
    if (oldSel) oldSel->endAppearanceTransition();
    newSel->endAppearanceTransition();
  } else {
    showSelectedView();
  }
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
  auto it = std::find(tabs_.begin(), tabs_.end(), vc);
  if (it != tabs_.end()) setSelectedIndex(static_cast<size_t>(it - tabs_.begin()));
}

bool TabBarController::isTabBarHidden() const {
  // Only a navigation controller as the selected tab can hide the bar.
  auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
  if (!nav) return false;
  auto stack = nav->viewControllers();
  // Skips the root controller, so a root that hides the bottom bar does not hide it; e.g. a stack
  // [A, B] where only B hides gives true.
  return std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                     [](auto& vc) { return vc->hidesBottomBarWhenPushed(); });
}

void TabBarController::updateTabBarVisibility() { bar_->setHidden(isTabBarHidden()); }

// Returns false for an out-of-range index, a disabled item or a delegate veto. Otherwise it
// returns true and tells the delegate, even when the tab was already selected and setSelectedIndex
// changed nothing.
bool TabBarController::tapTab(size_t index) {
  if (index >= tabs_.size()) return false;
  auto vc = tabs_[index];
  if (!vc->tabBarItem()->isEnabled()) return false;
  auto d = delegate();
  if (d && !d->shouldSelectViewController(*this, *vc)) return false;
  setSelectedIndex(index);
  if (d) d->didSelectViewController(*this, *vc);
  return true;
}

}  // namespace ui
