/*
 * Gives a window a root view controller and keeps the window's subviews in step with the
 * controllers on screen. A static registry of weak pointers lets windowOf map a controller back to
 * its window. setRootViewController and makeKeyAndVisible make will-calls before syncContent swaps
 * the views and did-calls after. topViewController descends through presentations, navigation tops
 * and tab selections. The outline lists progress HUDs, then visible dialogs, then the rest.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"

namespace ui {

namespace {
std::vector<std::weak_ptr<Window>>& registry() {
  // Weak pointers, so the registry keeps no window alive; it is filled by remember.
  static std::vector<std::weak_ptr<Window>> windows;
  return windows;
}

void remember(Window& w) {
  auto& r = registry();
  // Expired entries are pruned first. A window not owned by a shared_ptr cannot be locked and is
  // not registered, and a window already present is not added twice.
  r.erase(std::remove_if(r.begin(), r.end(), [](auto& x) { return x.expired(); }), r.end());
  auto self = std::static_pointer_cast<Window>(w.weak_from_this().lock());
  if (!self) return;
  for (auto& x : r)
    if (x.lock() == self) return;
  r.push_back(self);
}

bool isDialogView(const View& v) {
  return dynamic_cast<const AlertControllerView*>(&v) || dynamic_cast<const AlertView*>(&v) ||
         dynamic_cast<const ActionSheet*>(&v);
}

// The controllers on screen in a presentation chain: from the last full-screen one up.
std::vector<std::shared_ptr<ViewController>> shownChain(const std::shared_ptr<ViewController>& root) {
  std::vector<std::shared_ptr<ViewController>> shown;
  for (auto vc = root; vc; vc = vc->presentedViewController()) {
    // A full-screen presentation hides everything below it. For example, with root R presenting A
    // (over full screen), which presents B (full screen), which presents C (over full screen), the
    // result is [B, C].
    if (vc != root && vc->modalPresentationStyle() == ModalPresentationStyle::FullScreen) shown.clear();
    shown.push_back(vc);
  }
  return shown;
}
}  // namespace

Window::Window() : View(Screen::mainBounds()) { setBackgroundColor(Color::black()); }

Window::Window(const Rect& frame) : View(frame) { setBackgroundColor(Color::black()); }

Window::~Window() = default;

std::shared_ptr<Window> Window::windowOf(const ViewController& vc) {
  auto* v = const_cast<ViewController*>(&vc);
  // Climbs to the outermost container, then to that container's presenter, repeating until a root
  // with no presenter is reached; the window whose root is that controller is returned, or null.
  for (;;) {
    auto outer = v->rootAncestor();
    auto presenter = outer->presentingViewController();
    if (!presenter) {
      v = outer.get();
      break;
    }
    v = presenter.get();
  }
  for (auto& weak : registry())
    if (auto w = weak.lock(); w && w->root_.get() == v) return w;
  return nullptr;
}

void Window::syncContent() {
  // Hidden windows are not synced. The view() calls load any view not yet loaded.
  if (!visible_) return;
  std::vector<std::shared_ptr<View>> desired;
  for (auto& vc : shownChain(root_)) desired.push_back(vc->view());
  // Only content views still in this window and no longer wanted are removed; views added some
  // other way are left alone.
  for (auto& weak : content_)
    if (auto v = weak.lock();
        v && v->superview().get() == this && std::find(desired.begin(), desired.end(), v) == desired.end())
      v->removeFromSuperview();
  content_.clear();
  for (size_t i = 0; i < desired.size(); ++i) {
    // A view newly placed here gets the full bounds; one already here keeps its frame. Inserting
    // at 0..n-1 keeps content below overlays and dialogs added later.
    if (desired[i]->superview().get() != this) desired[i]->setFrame(bounds());
    insertSubview(desired[i], i);
    content_.push_back(desired[i]);
  }
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
  // Registers the window even when the root is unchanged.
  remember(*this);
  if (vc == root_) return;
  auto old = root_;
  auto keep = shared_from_this();
  std::vector<std::shared_ptr<ViewController>> leaving;
  std::vector<std::shared_ptr<ViewController>> oldChain;
  if (old) {
    leaving = shownChain(old);
    // Reversed so the topmost shown controller disappears first.
    std::reverse(leaving.begin(), leaving.end());
    for (auto p = old->presentedViewController(); p; p = p->presentedViewController()) oldChain.push_back(p);
  }
  root_ = vc;
  ViewController::recordTransition("root", vc, false);
  // While the window is not visible, only root_ and the record change, with no appearance calls or
  // view changes.
  if (!visible_) return;
  if (vc) vc->view();
  // The order is: will-disappear for the old chain, will-appear for the new root, cutting the old
  // presentation links, swapping views, then the did-calls in the same order.
  for (auto& l : leaving) l->beginAppearanceTransition(false, false);
  if (vc) vc->beginAppearanceTransition(true, false);
  // The old root's presentations go with it.
  if (old && !oldChain.empty()) {
    old->presented_.reset();
    for (auto& c : oldChain) {
      c->presenting_.reset();
      c->presented_.reset();
    }
  }
  syncContent();
  for (auto& l : leaving) l->endAppearanceTransition();
  if (vc) vc->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  remember(*this);
  // Each call makes the window key and unhidden; appearance calls happen only on the first call
  // that shows it.
  Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
  setHidden(false);
  if (visible_) return;
  visible_ = true;
  if (!root_) return;
  auto shown = shownChain(root_);
  // Views load before syncContent places them; all will-calls run before any did-call.
  for (auto& c : shown) c->view();
  syncContent();
  for (auto& c : shown) c->beginAppearanceTransition(true, false);
  for (auto& c : shown) c->endAppearanceTransition();
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

namespace {
std::shared_ptr<ViewController> topFrom(std::shared_ptr<ViewController> vc, bool skipDialogs) {
  while (vc) {
    auto p = vc->presentedViewController();
    // With skipDialogs, descent stops at an AlertController presentation, so topScreenController
    // gives the screen beneath an alert.
    if (p && !(skipDialogs && dynamic_cast<AlertController*>(p.get()))) {
      vc = p;
      continue;
    }
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc); nav && nav->topViewController()) {
      vc = nav->topViewController();
      continue;
    }
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc); tabs && tabs->selectedViewController()) {
      vc = tabs->selectedViewController();
      continue;
    }
    break;
  }
  return vc;
}
}  // namespace

std::shared_ptr<ViewController> Window::topViewController() const { return topFrom(root_, false); }

std::shared_ptr<ViewController> Window::topScreenController() const { return topFrom(root_, true); }

std::vector<std::shared_ptr<ProgressHUD>> Window::overlays() const {
  // Only direct subviews that are progress HUDs, in back-to-front order.
  std::vector<std::shared_ptr<ProgressHUD>> out;
  for (auto& s : subviews())
    if (auto h = std::dynamic_pointer_cast<ProgressHUD>(s)) out.push_back(h);
  return out;
}

std::vector<std::shared_ptr<View>> Window::dialogs() const {
  std::vector<std::shared_ptr<View>> out;
  for (auto& s : subviews())
    if (!s->isHidden() && isDialogView(*s)) out.push_back(s);
  return out;
}

void Window::describeOutline(OutlineItem& item) const {
  item.kind = "Window";
  // The window itself is skipped, so its children appear at the top level of the outline.
  item.skip = true;
}

void Window::outlineChildren(OutlineBuilder& builder) const {
  const auto& subs = subviews();
  // Front-most HUDs first, then visible dialogs front-most first; hidden dialogs appear nowhere.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (dynamic_cast<const ProgressHUD*>(it->get())) builder.visit(**it);
  bool dialogShown = false;
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (isDialogView(**it) && !(*it)->isHidden()) {
      builder.visit(**it);
      dialogShown = true;
    }
  // While a dialog shows, the items after it are listed without numbers; numbering is turned back
  // on at the end.
  if (dialogShown) builder.setNumbering(false);
  for (auto& s : subs)
    if (!dynamic_cast<const ProgressHUD*>(s.get()) && !isDialogView(*s)) builder.visit(*s);
  builder.setNumbering(true);
}

}  // namespace ui
