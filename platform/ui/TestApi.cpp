/*
 * Person-level drivers for tests: each checks that the target takes touches or can be focused,
 * then calls the widget's own person-level entry point (a recogniser's fire, replaceCharacters,
 * tapButton, slideTo, tapTab) and answers whether the action happened. The text drivers share one
 * focus step, which keeps an editing session already open or else makes the field first responder.
 * Typing splits the UTF-8 text into characters and appends them one by one. The dialog helpers
 * read the window's dialog list and treat its last entry as the top-most. Element lookup tries the
 * window's outline items first, then falls back to a depth-first walk of the views that passes
 * over paging scroll pages that are out of view.
 */
#include "platform/ui/TestApi.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollView.h"

namespace ui::test {

namespace {
// The characters of a UTF-8 text, one string each (a stray byte on its own).
std::vector<std::string> characters(const std::string& s) {
  // sys::characterBytes gives the byte count of the character that starts at i, so "aé" yields "a"
  // and then the two-byte "é"; the loop advances only because that count is never zero.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = sys::characterBytes(s, i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

template <class Field>
bool focus(Field& f) {
  // When the field is already editing, focusing it again does not ask the delegate's should-begin
  // question a second time.
  if (f.isEditing()) return true;
  if (!f.acceptsTouches()) return false;
  return f.becomeFirstResponder();
}

template <class Field>
bool typeInto(Field& f, const std::string& text) {
  if (!focus(f)) return false;
  bool all = true;
  // replaceCharacters comes before `&& all` so every character is still tried after one is
  // refused. textLength() is read again on each pass, so an append lands at the current end even
  // if the delegate rewrote the text.
  for (auto& ch : characters(text)) all = f.replaceCharacters(f.textLength(), 0, ch) && all;
  return all;
}
}  // namespace

bool tap(View& view) {
  if (!view.acceptsTouches()) return false;
  // Holds a strong reference so the view stays alive while recognisers and performTap run, even if
  // a handler removes it from its parent.
  auto keep = view.weak_from_this().lock();
  bool cancelled = false;
  bool fired = false;
  // Iterates over a copy, so a handler that adds or removes recognisers does not disturb the loop.
  for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(view.gestureRecognizers()))
    if (dynamic_cast<TapGestureRecognizer*>(g.get()) && g->isEnabled()) {
      // fire() is called before `|| fired`, so every enabled tap recogniser fires, not just the
      // first.
      fired = g->fire() || fired;
      cancelled = cancelled || g->cancelsTouchesInView();
    }
  // If any recogniser that fired cancels touches, the view itself gets no tap. A plain view (not a
  // Control or TextView) gets none once any recogniser has fired. A control whose recognisers did
  // not cancel gets both. The answer is true even when no recogniser fired.
  if (fired && cancelled) return true;
  if (fired && !dynamic_cast<Control*>(&view) && !dynamic_cast<TextView*>(&view)) return true;
  view.performTap();
  return true;
}

// A null pointer answers false.
bool tap(const std::shared_ptr<View>& view) { return view && tap(*view); }

bool typeText(TextField& field, const std::string& text) { return typeInto(field, text); }
bool typeText(TextView& view, const std::string& text) { return typeInto(view, text); }

bool replace(TextField& field, size_t location, size_t length, const std::string& text) {
  // The range goes through unchecked; the field clamps it.
  return focus(field) && field.replaceCharacters(location, length, text);
}
bool replace(TextView& view, size_t location, size_t length, const std::string& text) {
  return focus(view) && view.replaceCharacters(location, length, text);
}

bool paste(TextField& field, const std::string& text) {
  return focus(field) && field.replaceCharacters(field.textLength(), 0, text);
}
bool paste(TextView& view, const std::string& text) {
  return focus(view) && view.replaceCharacters(view.textLength(), 0, text);
}

bool deleteBackward(TextField& field, int count) {
  if (!focus(field)) return false;
  bool all = true;
  for (int i = 0; i < count; ++i) {
    // An empty text ends the loop with false even after earlier deletions applied: a count of 3 on
    // "ab" deletes twice, then answers false.
    size_t len = field.textLength();
    if (len == 0) return false;
    // The last character may be two UTF-16 units; the field widens the range to it.
    all = field.replaceCharacters(len - 1, 1, "") && all;
  }
  return all;
}

// Does not focus first; the field refuses the key when it is not editing.
bool pressReturn(TextField& field) { return field.pressReturn(); }
// Answers false when the clear mode hides the button, for example WhileEditing on a field that is
// not editing.
bool pressClear(TextField& field) { return field.isClearButtonShown() && field.pressClear(); }

bool fire(GestureRecognizer& recognizer, Point location) {
  auto v = recognizer.view();
  // The recogniser's view must exist and take touches.
  if (!v || !v->acceptsTouches()) return false;
  return recognizer.fire(location);
}

bool swipe(View& view, SwipeDirection direction) {
  if (!view.acceptsTouches()) return false;
  bool fired = false;
  for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(view.gestureRecognizers()))
    if (auto s = dynamic_cast<SwipeGestureRecognizer*>(g.get()); s && s->acceptsDirection(direction))
      fired = s->fire() || fired;
  // False when no swipe recogniser accepted the direction.
  return fired;
}

bool slide(Slider& slider, double value) {
  if (!slider.acceptsTouches()) return false;
  slider.slideTo(value);
  // True once the slider takes touches, whatever value slideTo settles on.
  return true;
}

std::vector<DialogInfo> dialogs(const Window& window) {
  std::vector<DialogInfo> out;
  for (auto& v : window.dialogs()) {
    DialogInfo d;
    d.view = v;
    if (auto a = std::dynamic_pointer_cast<AlertControllerView>(v)) {
      auto* c = a->controller();
      // Any dialog that is none of the three known types gets an entry with only `view` set.
      d.kind = c->preferredStyle() == AlertControllerStyle::Alert ? "Alert" : "ActionSheet";
      d.title = c->title();
      d.message = c->message();
      for (auto& act : c->actions()) {
        d.buttons.push_back(act->title());
        d.enabled.push_back(act->isEnabled());
      }
      d.fields = c->textFields();
    } else if (auto av = std::dynamic_pointer_cast<AlertView>(v)) {
      d.kind = "AlertView";
      d.title = av->title();
      d.message = av->message();
      d.buttons = av->buttonTitles();
      // No per-button state is read for these, so every button is listed as enabled.
      d.enabled.assign(d.buttons.size(), true);
      // Text fields are collected by index until textFieldAtIndex returns null.
      for (int i = 0; av->textFieldAtIndex(i); ++i) d.fields.push_back(av->textFieldAtIndex(i));
    } else if (auto as = std::dynamic_pointer_cast<ActionSheet>(v)) {
      d.kind = "LegacyActionSheet";
      d.title = as->title();
      d.buttons = as->buttonTitles();
      d.enabled.assign(d.buttons.size(), true);
    }
    out.push_back(std::move(d));
  }
  return out;
}

bool alertAction(const Window& window, const std::string& title) {
  auto all = window.dialogs();
  if (all.empty()) return false;
  // The last dialog in the window's list is taken as the top-most.
  auto top = all.back();
  if (auto a = std::dynamic_pointer_cast<AlertControllerView>(top)) return a->controller()->tapAction(title);
  if (auto av = std::dynamic_pointer_cast<AlertView>(top)) {
    for (int i = 0; i < av->numberOfButtons(); ++i)
      if (av->buttonTitleAtIndex(i) == title) return av->tapButton(i);
    return false;
  }
  if (auto as = std::dynamic_pointer_cast<ActionSheet>(top)) {
    for (int i = 0; i < as->numberOfButtons(); ++i)
      if (as->buttonTitleAtIndex(i) == title) return as->tapButton(i);
  }
  return false;
}

bool alertAction(AlertController& alert, const std::string& title) { return alert.tapAction(title); }
bool clickButton(AlertView& alert, int index) { return alert.tapButton(index); }
bool clickButton(ActionSheet& sheet, int index) { return sheet.tapButton(index); }

std::vector<std::shared_ptr<ProgressHUD>> overlays(const Window& window) { return window.overlays(); }

bool selectTab(TabBarController& tabs, size_t index) {
  // A hidden tab bar refuses the tap.
  if (tabs.tabBar()->isHidden()) return false;
  return tabs.tapTab(index);
}

bool tapBack(NavigationController& nav) { return nav.navigationBar()->tapBack(); }

bool tapBarButton(BarButtonItem& item) {
  // A custom view is tapped as a view; otherwise the item's own action is triggered.
  if (auto v = item.customView()) return tap(*v);
  return item.trigger();
}

namespace {

// The first view (depth first) under `root` that `accept` takes, passing over the pages of a
// paging scroll view that are wholly out of view, and hidden views with all they hold when
// `skipHidden`.
std::shared_ptr<View> firstInView(const View& root, const std::function<bool(const View&)>& accept, bool skipHidden) {
  // skipHidden prunes a hidden view together with all it holds. The root is tested before its
  // children, so a matching container wins over any match inside it.
  if (skipHidden && root.isHidden()) return nullptr;
  if (accept(root)) return std::const_pointer_cast<View>(root.shared_from_this());
  auto scroll = dynamic_cast<const ScrollView*>(&root);
  for (const auto& sub : root.subviews()) {
    // Only direct subviews of a scroll view are checked as pages.
    if (scroll && scroll->isPageOutOfView(*sub)) continue;
    if (auto found = firstInView(*sub, accept, skipHidden)) return found;
  }
  return nullptr;
}

}  // namespace

Element findElement(const Window& window, const std::vector<OutlineItem>& items, const std::string& name) {
  // The item's view is held weakly, so the result can carry an item with a null view.
  if (const OutlineItem* item = findItem(items, name)) return {item, item->view.lock()};
  return {nullptr, firstInView(
                       window, [&name](const View& v) { return v.outletName() == name; }, false)};
}

bool tapItem(const Window& window, const std::string& query) {
  const auto items = outlineItems(window);
  const Element element = findElement(window, items, query);
  // Only numbered items (number above zero) that have an activate callback are run through it.
  if (element.item && element.item->number > 0 && element.item->activate) {
    auto activate = element.item->activate;
    activate();
    return true;
  }
  // Otherwise a finger tap on the view; a null view answers false.
  return tap(element.view);
}

std::shared_ptr<ScrollView> findScrollView(const View& root, const std::function<bool(const ScrollView&)>& accept) {
  const auto isAccepted = [&accept](const View& v) {
    auto scroll = dynamic_cast<const ScrollView*>(&v);
    return scroll && accept(*scroll);
  };
  // Hidden subtrees are skipped here. Only ScrollViews pass isAccepted, which makes the static
  // cast sound.
  return std::static_pointer_cast<ScrollView>(firstInView(root, isAccepted, true));
}

bool flick(ScrollView& scrollView, bool fingerMovesLeft) {
  constexpr double kSpeed = 800;  // points per second
  Point offset = scrollView.contentOffset();
  // With a width of 320 the step is about 106.7 points. A leftward finger raises offset.x by that
  // much and carries a velocity of +800; a rightward finger gets the negatives of both.
  double step = scrollView.bounds().width() / 3;
  offset.x += fingerMovesLeft ? step : -step;
  return drag(scrollView, offset, {fingerMovesLeft ? kSpeed : -kSpeed, 0});
}

}  // namespace ui::test
