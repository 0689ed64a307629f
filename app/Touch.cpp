#include "app/Touch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screenparts/ButtonBlock.h"

namespace app {

namespace {

// The chain of views from the window down to `view` (empty when it is not in the window).
std::vector<const ui::View*> pathTo(const ui::Window& window, const ui::View& view) {
  std::vector<const ui::View*> path{&view};
  for (auto up = view.superview(); up; up = up->superview()) path.push_back(up.get());
  if (path.back() != &window) return {};
  std::reverse(path.begin(), path.end());
  return path;
}

std::string noElementText(const std::string& name) {
  if (!name.empty() && name.find_first_not_of('0') == std::string::npos)
    return "There is no element \"" + name + "\": the elements are numbered from 1. Type \"outline\" to see them.";
  return "There is no element \"" + name + "\" on this screen. Type \"outline\" to see the numbered elements.";
}

// An element a list or page holds out of view (`shown` as the answer names it): it is scrolled to first.
std::string outOfViewText(const std::string& shown, const std::string& name) {
  return "\"" + shown + "\" is out of view: \"scroll " + name + "\" brings it into view, then tap it.";
}

// What of a candidate holds the name: its text that does, else its placeholder.
std::string partLabel(const ui::OutlineItem& item, const std::string& name) {
  for (const auto& text : item.texts)
    if (text.find(name) != std::string::npos) return ui::quoted(text);
  for (const auto& d : item.details)
    if (d.rfind("placeholder=", 0) == 0) return d;
  return item.kind;
}

// The candidates by number, each with what tells it apart: "[1] "加入购物车" and [2] "购物车结算"".
template <class Label>
std::string candidateList(const std::vector<const ui::OutlineItem*>& found, const Label& label) {
  std::string text;
  for (size_t i = 0; i < found.size(); ++i) {
    if (i > 0) text += i + 1 == found.size() ? " and " : ", ";
    text += "[" + std::to_string(found[i]->number) + "] " + label(*found[i]);
  }
  return text;
}

// No element has the whole name: when some hold it as a part, the answer names them with their
// numbers, so the person picks one; nothing is acted on.
std::string noElementText(const std::vector<ui::OutlineItem>& items, const std::string& name) {
  // Digits are a number, never a part of a text ("0" in "10kg").
  const bool digits = name.find_first_not_of("0123456789") == std::string::npos;
  const auto parts = digits ? std::vector<const ui::OutlineItem*>{} : ui::partMatches(items, name);
  if (parts.empty()) return noElementText(name);
  return "No element is named \"" + name + "\"; it is only part of " +
         candidateList(parts, [&](const ui::OutlineItem& item) { return partLabel(item, name); }) + ": name " +
         (parts.size() == 1 ? "it" : "one") + " by its number or its whole name.";
}

// For an element without a text of its own: the texts it holds (" holding \"订单号： 7100000026\""),
// else the text on its line nearest to it (" by \"食用油\""); empty when there is none.
std::string textBeside(const ui::Window& window, const std::vector<ui::OutlineItem>& items,
                       const ui::OutlineItem& item) {
  std::string held;
  const auto at = static_cast<size_t>(&item - items.data());
  for (size_t i = at + 1; i < items.size() && items[i].depth > item.depth; ++i)
    for (const auto& text : items[i].texts) held += (held.empty() ? "" : " ") + text;
  if (!held.empty()) return " holding " + ui::quoted(held);
  auto view = item.view.lock();
  if (!view) return "";
  const ui::Rect r = view->convertRect(view->bounds(), &window);
  const ui::OutlineItem* nearest = nullptr;
  double best = 0;
  for (const auto& other : items) {
    auto v = other.number == 0 && !other.texts.empty() ? other.view.lock() : nullptr;
    if (!v) continue;
    const ui::Rect o = v->convertRect(v->bounds(), &window);
    const double middle = o.y() + o.height() / 2;
    if (middle < r.y() || middle >= r.y() + r.height()) continue;
    const double gap = std::max({0.0, o.x() - (r.x() + r.width()), r.x() - (o.x() + o.width())});
    if (!nearest || gap < best) nearest = &other, best = gap;
  }
  return nearest ? " by " + ui::quoted(nearest->texts.front()) : "";
}

// What a candidate shows, and where it is: the row it is part of ("\"+\" in \"压榨花生油5L\""), or for
// a row the list that holds it ("\"大米\" (a row of bestGoodsTab)").
std::string sharedLabel(const ui::Window& window, const std::vector<ui::OutlineItem>& items,
                        const ui::OutlineItem& item) {
  std::string label = item.texts.empty() ? item.kind + textBeside(window, items, item) : ui::quoted(item.texts.front());
  const bool row = item.kind == "Row" || item.kind == "Item";
  int depth = item.depth;
  for (auto at = static_cast<size_t>(&item - items.data()); at-- > 0;) {
    const ui::OutlineItem& around = items[at];
    if (around.depth >= depth) continue;
    depth = around.depth;
    if (!row && (around.kind == "Row" || around.kind == "Item") && !around.texts.empty())
      return label + " in " + ui::quoted(around.texts.front());
    if (row && !around.name.empty() && dynamic_cast<const ui::ScrollView*>(around.view.lock().get()))
      return label + (item.kind == "Row" ? " (a row of " : " (an item of ") + around.name + ")";
  }
  return label;
}

// A name several numbered elements carry names none of them: the answer lists them by number, so
// the person picks one; empty when the name names one element or none.
std::string sharedNameText(const ui::Window& window, const std::vector<ui::OutlineItem>& items,
                           const std::vector<const ui::OutlineItem*>& named, const std::string& name) {
  if (named.size() < 2 || named.front()->number == 0) return "";
  return "\"" + name + "\" names " + std::to_string(named.size()) + " elements: " +
         candidateList(named, [&](const ui::OutlineItem& item) { return sharedLabel(window, items, item); }) +
         ": name one by its number.";
}

// A dialog on screen takes every touch: nothing under it can be reached.
const char* const kDialogFirst = "A dialog is open: answer it first with \"alert TITLE\".";

bool dialogShown(const ui::Window& window) { return !window.dialogs().empty(); }

// Whether a dialog covers the view (it is on screen and the view is not part of it).
bool underDialog(const ui::Window& window, const ui::View& view) {
  const auto shown = window.dialogs();
  if (shown.empty()) return false;
  for (const ui::View* v : pathTo(window, view))
    for (const auto& dialog : shown)
      if (v == dialog.get()) return false;
  return true;
}

// The numbered element a touch on `view` reaches instead of it: one beside it (same parent, in
// front) that covers its centre, such as a header's control over the header's title, else the
// nearest element around it.
const ui::OutlineItem* coveringItem(const ui::Window& window, const std::vector<ui::OutlineItem>& items,
                                    const ui::View& view) {
  const auto path = pathTo(window, view);
  if (path.size() < 2) return nullptr;
  const ui::View* parent = path[path.size() - 2];
  const ui::Rect f = view.frame();
  const ui::Point centre{f.x() + f.width() / 2, f.y() + f.height() / 2};
  const ui::OutlineItem* around = nullptr;
  size_t aroundDepth = 0;
  const ui::OutlineItem* over = nullptr;
  size_t overIndex = 0;
  const auto& siblings = parent->subviews();
  for (const auto& item : items) {
    if (item.number == 0 || !item.activate) continue;
    auto v = item.view.lock();
    if (!v || v.get() == &view || !v->acceptsTouches()) continue;
    if (auto at = std::find(path.begin(), path.end(), v.get()); at != path.end()) {
      const auto depth = static_cast<size_t>(at - path.begin());
      if (!around || depth > aroundDepth) around = &item, aroundDepth = depth;
    } else if (auto sib = std::find(siblings.begin(), siblings.end(), v);
               sib != siblings.end() && v->frame().contains(centre)) {
      const auto index = static_cast<size_t>(sib - siblings.begin());
      if (!over || index > overIndex) over = &item, overIndex = index;
    }
  }
  return over ? over : around;
}

std::string kindWord(const std::string& kind) {
  if (kind == "TextField") return "field";
  if (kind == "Image") return "picture";
  std::string word = kind;
  for (auto& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return word;
}

// The element's first text, else the name it was asked for.
std::string shownName(const ui::OutlineItem* item, const std::string& name) {
  return item && !item->texts.empty() ? item->texts.front() : name;
}

// The word for the element's kind ("button", "field", "picture").
std::string itemKindWord(const ui::OutlineItem* item) { return kindWord(item ? item->kind : "element"); }

// Why the element takes no touches, when it or a view around it hides it, is disabled or
// ignores touches; empty when it takes them.
std::string whyNoTouches(const ui::Window& window, const ui::View& view) {
  auto path = pathTo(window, view);
  if (path.empty()) path.push_back(&view);
  for (const ui::View* v : path)
    if (v->isHidden()) return "is hidden";
  if (auto control = dynamic_cast<const ui::Control*>(&view); control && !control->isEnabled()) return "is disabled";
  for (const ui::View* v : path)
    if (!v->isUserInteractionEnabled() || v->alpha() < 0.01) return "takes no touches";
  return "";
}

// The numbered element a person means by a text beside it: one on the same line (its height
// spans the text's middle), the nearest along the line; none when the line holds none.
const ui::OutlineItem* besideOnLine(const ui::Window& window, const std::vector<ui::OutlineItem>& items,
                                    const ui::View& view) {
  const ui::Rect r = view.convertRect(view.bounds(), &window);
  const double middle = r.y() + r.height() / 2;
  const ui::OutlineItem* nearest = nullptr;
  double best = 0;
  for (const auto& other : items) {
    auto v = other.number > 0 && other.activate ? other.view.lock() : nullptr;
    if (!v || v.get() == &view || !v->acceptsTouches()) continue;
    const ui::Rect o = v->convertRect(v->bounds(), &window);
    if (o.height() <= 0 || middle < o.y() || middle >= o.y() + o.height()) continue;
    const double gap = std::max({0.0, o.x() - (r.x() + r.width()), r.x() - (o.x() + o.width())});
    if (!nearest || gap < best) nearest = &other, best = gap;
  }
  return nearest;
}

// Why a tap on the element did nothing, and what to tap instead.
std::string whyNoTap(const ui::Window& window, const std::vector<ui::OutlineItem>& items, const ui::OutlineItem* item,
                     const ui::View& view, const std::string& name) {
  const std::string shown = "\"" + shownName(item, name) + "\"";
  if (view.isHidden() || (item && item->hasState("hidden"))) return shown + " is hidden.";
  if (item && item->hasState("disabled")) return shown + " is disabled.";
  const bool title = item && item->kind == "NavigationBar";
  const std::string what = shown + (title ? " is the navigation bar's title" : " is a " + itemKindWord(item));
  const ui::OutlineItem* beside = besideOnLine(window, items, view);
  if (!beside) return what + " and does nothing when tapped.";
  return what + "; tap the " + kindWord(beside->kind) + " beside it: [" + std::to_string(beside->number) + "]";
}

// Whether the element has an action of its own (a control, a view with a tap gesture).
bool hasOwnAction(const ui::OutlineItem* item, const ui::View& view) {
  return (item && !item->actions.empty()) || dynamic_cast<const ui::Control*>(&view) != nullptr;
}

// Whether a tap on the view does anything: a control, a text view or a tap gesture.
bool reactsToTap(const ui::View& view) {
  if (dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::TextView*>(&view)) return true;
  for (const auto& g : view.gestureRecognizers())
    if (g->isEnabled() && dynamic_cast<const ui::TapGestureRecognizer*>(g.get())) return true;
  return false;
}

// The tab bar controller whose tabs are on screen: none while a presented screen covers it.
std::shared_ptr<ui::TabBarController> visibleTabBar(const ui::Window& window) {
  std::shared_ptr<ui::TabBarController> found;
  std::shared_ptr<ui::ViewController> vc = window.rootViewController();
  while (vc) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(vc)) found = tabs;
    auto presented = vc->presentedViewController();
    if (!presented || std::dynamic_pointer_cast<ui::AlertController>(presented)) break;
    vc = presented;
    found = nullptr;  // a presented screen covers the tabs below it
  }
  return found;
}

// A screen's scroll view that a finger moves up and down: in view and taller inside than outside.
bool scrollsUpAndDown(const ui::ScrollView& s) {
  return !s.isPagingEnabled() && s.isScrollEnabled() && s.maximumContentOffset().y - s.minimumContentOffset().y >= 1;
}

// The scroll views of the top screen that scroll up and down, outermost first.
std::vector<std::shared_ptr<ui::ScrollView>> upAndDownScrollViews(const ui::Window& window) {
  std::vector<std::shared_ptr<ui::ScrollView>> found;
  auto screen = window.topScreenController();
  if (!screen) return found;
  // findScrollView passes over hidden views and pages out of view; collect every match.
  ui::test::findScrollView(*screen->view(), [&](const ui::ScrollView& s) {
    if (scrollsUpAndDown(s))
      found.push_back(
          std::static_pointer_cast<ui::ScrollView>(std::const_pointer_cast<ui::View>(s.shared_from_this())));
    return false;
  });
  return found;
}

// The bottom of the last part of a list that shows something: its footer view when it holds a
// view, else the last section's footer, else its last row, else its header; nothing when the list
// has none of them.
std::optional<double> lastPartBottom(ui::TableView& table) {
  if (auto footer = table.tableFooterView(); footer && footer->frame().height() > 0)
    for (const auto& sub : footer->subviews())
      if (!sub->isHidden()) return footer->frame().maxY();
  for (int s = table.numberOfSections() - 1; s >= 0; --s) {
    if (const ui::Rect footer = table.rectForFooterInSection(s); footer.height() > 0) return footer.maxY();
    for (int r = table.numberOfRowsInSection(s) - 1; r >= 0; --r)
      if (const ui::Rect row = table.rectForRowAtIndexPath({s, r}); row.height() > 0) return row.maxY();
    if (const ui::Rect header = table.rectForHeaderInSection(s); header.height() > 0) return header.maxY();
  }
  return std::nullopt;
}

// The lowest offset that shows the end of what the scroll view holds: an empty footer view of a
// list, a loading footer under it and the room an inset adds hold nothing to scroll to.
double endOffset(ui::ScrollView& scroll) {
  double end = scroll.contentSize().height;
  if (auto table = dynamic_cast<ui::TableView*>(&scroll)) {
    if (const std::optional<double> bottom = lastPartBottom(*table)) end = *bottom;
    else if (auto footer = table->tableFooterView()) end -= footer->frame().height();
  }
  return std::clamp(end - scroll.bounds().height(), scroll.minimumContentOffset().y, scroll.maximumContentOffset().y);
}

// The top screen's first scroll view wider inside than outside.
std::shared_ptr<ui::ScrollView> sidewaysScrollView(const ui::Window& window) {
  auto screen = window.topScreenController();
  if (!screen) return nullptr;
  return ui::test::findScrollView(*screen->view(),
                                  [](const ui::ScrollView& s) { return s.contentSize().width > s.bounds().width(); });
}

// The top screen's first list in view that a pull down refreshes (`down`) or a pull up loads more of.
std::shared_ptr<ui::ScrollView> pulledList(const ui::Window& window, bool down) {
  auto screen = window.topScreenController();
  if (!screen) return nullptr;
  return ui::test::findScrollView(*screen->view(), [down](const ui::ScrollView& s) {
    return down ? s.refreshHeader() != nullptr : s.refreshFooter() != nullptr;
  });
}

// Whether the list has told its footer there is nothing more to load.
bool loadedAll(const ui::ScrollView& scroll) {
  auto footer = scroll.refreshFooter();
  return footer && footer->state() == ui::RefreshState::NoMoreData;
}

// A finger's flick to the offset `y` (kept within the edges): let go while still moving, so the
// view decelerates (screens that size their content then do so, as on a phone) and settles there.
void dragTo(ui::ScrollView& scroll, double y) {
  const ui::Point from = scroll.contentOffset();
  const ui::Point to = scroll.clampedOffset({from.x, y});
  // Toward an offset past the edge the finger still moves, so a page at its end may grow.
  const double speed = y > from.y ? 1 : y < from.y ? -1 : 0;
  ui::test::drag(scroll, to, {0, speed});
}

// How far one "scroll" moves: a screen less a little, so a row cut at the edge shows whole.
double screenStep(const ui::ScrollView& scroll) {
  const double h = scroll.bounds().height();
  return std::max(h / 2, h - 40);
}

// The outline items whose views lie inside `scroll`.
std::vector<ui::OutlineItem> itemsInside(const std::vector<ui::OutlineItem>& items, const ui::ScrollView& scroll) {
  std::vector<ui::OutlineItem> inside;
  for (const auto& item : items) {
    auto v = item.view.lock();
    if (v && v.get() != &scroll && v->isDescendantOf(&scroll)) inside.push_back(item);
  }
  return inside;
}

// Moves `scroll` the least that shows the whole of `view` (its top when it is taller than the view).
void bringIntoView(ui::ScrollView& scroll, const ui::View& view) {
  // A page may grow when a drag ends (the home page takes its full height then): the drag is
  // repeated while it moves the page, a few times at most.
  for (int drags = 0; drags < 4; ++drags) {
    const ui::Rect r = view.convertRect(view.bounds(), &scroll);
    const double top = scroll.contentOffset().y, h = scroll.bounds().height();
    const double tall = scroll.contentSize().height;
    if (r.y() < top) dragTo(scroll, r.y());
    else if (r.y() + r.height() > top + h) dragTo(scroll, std::min(r.y(), r.y() + r.height() - h));
    if (scroll.contentOffset().y == top && scroll.contentSize().height == tall) return;
  }
}

// Brings the view wholly into view through every list or page around it that scrolls up and down,
// the innermost first, so that none of them holds it out of view.
void bringIntoWindowView(const ui::Window& window, const std::shared_ptr<ui::View>& view) {
  std::vector<std::shared_ptr<ui::ScrollView>> around;  // innermost first
  const auto path = pathTo(window, *view);
  for (auto at = path.rbegin(); at != path.rend(); ++at) {
    auto scroll = dynamic_cast<const ui::ScrollView*>(*at);
    if (scroll && *at != view.get() && scrollsUpAndDown(*scroll))
      around.push_back(
          std::static_pointer_cast<ui::ScrollView>(std::const_pointer_cast<ui::View>(scroll->shared_from_this())));
  }
  // A list that moves may take the view away (its row reused): the views still around it move on.
  for (const auto& scroll : around)
    if (view->isDescendantOf(scroll.get())) bringIntoView(*scroll, *view);
}

// Whether the debounced button (screenparts::setOnButtonPressedHandler) let a tap through: its last
// accepted press moves on when it does.
struct RepeatGuardWatch {
  std::shared_ptr<ui::Button> button;
  int64_t before = 0;
  explicit RepeatGuardWatch(const std::shared_ptr<ui::View>& view)
      : button(std::dynamic_pointer_cast<ui::Button>(view)) {
    if (button && !screenparts::action(*button)) button = nullptr;
    if (button) before = screenparts::lastPressedTime(*button);
  }
  bool ignored() const { return button && before != 0 && screenparts::lastPressedTime(*button) == before; }
};

std::string ignoredTapText(const ui::OutlineItem* item, const std::string& name) {
  return "\"" + shownName(item, name) +
         "\" ignored the tap: it takes one tap each half second (\"wait 1\", then tap it again).";
}

// Whether a scroll view around the view (a list or a page that scrolls up and down) holds it
// wholly out of its view.
bool whollyOutOfView(const ui::Window& window, const ui::View& view) {
  for (const ui::View* v : pathTo(window, view)) {
    auto scroll = dynamic_cast<const ui::ScrollView*>(v);
    if (!scroll || v == &view || !scrollsUpAndDown(*scroll)) continue;
    const ui::Rect r = view.convertRect(view.bounds(), scroll);
    const ui::Rect b = scroll->bounds();
    if (r.height() > 0 && (r.maxY() <= b.minY() || r.minY() >= b.maxY())) return true;
  }
  return false;
}

// Moves the list or page about one screen down or up, as a finger's drag would; an answer names it
// by `listName`, else as the screen.
std::string stepScroll(ui::ScrollView& scroll, bool down, const std::string& listName) {
  const std::string screen = listName.empty() ? "The screen" : "The list \"" + listName + "\"";
  const std::string list = listName.empty() ? "The list" : screen;
  if (down && !moreBelow(scroll)) {
    if (!scroll.refreshFooter()) return screen + " is at its end: nothing more below.";
    return loadedAll(scroll) ? list + " is at its end: nothing more to load."
                             : list + " is at its end: \"more\" loads more, if there is more.";
  }
  if (!down && !moreAbove(scroll)) return screen + " is at its top: nothing more above.";
  const double y = scroll.contentOffset().y;
  dragTo(scroll, down ? std::min(y + screenStep(scroll), endOffset(scroll)) : y - screenStep(scroll));
  return "";
}

// The list or page of `views` that the name names alone; null when it names another element, or
// several.
std::shared_ptr<ui::ScrollView> namedScrollView(const std::vector<std::shared_ptr<ui::ScrollView>>& views,
                                                const std::vector<ui::OutlineItem>& items, const std::string& name) {
  const auto named = ui::findItems(items, name);
  if (named.size() != 1) return nullptr;
  const auto view = named.front()->view.lock();
  for (const auto& scroll : views)
    if (scroll == view) return scroll;
  return nullptr;
}

// Moves each list from its top down, a screen at a time, until the element named shows; answers
// whether it did. With `keep` the list stays with the element wholly in view, else every list
// goes back to where it was.
bool searchLists(const ui::Window& window, const std::vector<std::shared_ptr<ui::ScrollView>>& views,
                 const std::string& name, bool keep) {
  for (const auto& scroll : views) {
    const double start = scroll->contentOffset().y;
    dragTo(*scroll, scroll->minimumContentOffset().y);
    for (;;) {
      auto inside = itemsInside(ui::outlineItems(window), *scroll);
      if (const ui::OutlineItem* item = ui::findItem(inside, name)) {
        if (!keep) dragTo(*scroll, start);
        else if (auto v = item->view.lock()) bringIntoWindowView(window, v);
        return true;
      }
      if (!moreBelow(*scroll)) break;
      const double y = scroll->contentOffset().y;
      dragTo(*scroll, y + screenStep(*scroll));
      // A list a finger cannot move (touches off, no height) ends its search.
      if (scroll->contentOffset().y <= y) break;
    }
    dragTo(*scroll, start);
  }
  return false;
}

// The title of the dialog button numbered `number` in the outline; empty when none is.
std::string dialogButtonNumbered(const ui::Window& window, const std::string& number) {
  for (const auto& item : ui::outlineItems(window))
    if (item.number > 0 && std::to_string(item.number) == number && !item.texts.empty() && isDialogButton(item))
      return item.texts.front();
  return "";
}

}  // namespace

bool isDialogButton(const ui::OutlineItem& item) {
  return item.kind == "AlertAction" || item.kind == "AlertButton" || item.kind == "SheetButton";
}

std::shared_ptr<ui::ImagePickerController> presentedPicker(const ui::Window& window) {
  for (auto vc = window.rootViewController(); vc; vc = vc->presentedViewController())
    if (auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(vc)) return picker;
  return nullptr;
}

std::shared_ptr<ui::View> resolveView(const ui::Window& window, const std::string& name) {
  return ui::test::findElement(window, ui::outlineItems(window), name).view;
}

std::string tapElement(const ui::Window& window, const std::string& name, std::string& note) {
  note.clear();
  auto items = ui::outlineItems(window);
  if (std::string shared = sharedNameText(window, items, ui::findItems(items, name), name); !shared.empty())
    return shared;
  const auto [item, view] = ui::test::findElement(window, items, name);
  // Under a dialog the screen's elements keep no number.
  if (item && item->actionable && item->number == 0 && dialogShown(window)) return kDialogFirst;
  if (view && !underDialog(window, *view) && whollyOutOfView(window, *view))
    return outOfViewText(shownName(item, name), name);
  if (item && item->actionable && item->activate) {
    RepeatGuardWatch guard(item->view.lock());
    item->activate();
    if (guard.ignored()) note = ignoredTapText(item, name);
    return "";
  }
  if (!view && !dialogShown(window) && searchLists(window, upAndDownScrollViews(window), name, false))
    return outOfViewText(name, name);
  if (!view) return noElementText(items, name);
  if (underDialog(window, *view)) return kDialogFirst;
  if (hasOwnAction(item, *view)) {
    // A finger on it reaches nothing else the person means: say why it does not react.
    if (std::string why = whyNoTouches(window, *view); !why.empty()) {
      const std::string shown = "\"" + shownName(item, name) + "\"";
      if (why == "takes no touches") return shown + " is a " + itemKindWord(item) + " that takes no touches.";
      return shown + " " + why + ".";
    }
  }
  if (const ui::OutlineItem* cover = coveringItem(window, items, *view)) {
    cover->activate();  // a finger on the text lands on the element over or around it
    return "";
  }
  if (reactsToTap(*view) && ui::test::tap(view)) return "";
  return whyNoTap(window, items, item, *view, name);
}

std::string typeInto(const ui::Window& window, const std::string& name, const std::string& text) {
  // A field is named before any other element: a dialog's message may hold its placeholder's words.
  auto items = ui::outlineItems(window);
  std::vector<ui::OutlineItem> fields;
  for (const auto& item : items) {
    auto v = item.view.lock();
    if (v && (dynamic_cast<const ui::TextField*>(v.get()) || dynamic_cast<const ui::TextView*>(v.get())) &&
        !underDialog(window, *v))
      fields.push_back(item);
  }
  const auto namedFields = ui::findItems(fields, name);
  if (std::string shared = sharedNameText(window, fields, namedFields, name); !shared.empty()) return shared;
  if (std::string shared = sharedNameText(window, items, ui::findItems(items, name), name);
      namedFields.empty() && !shared.empty())
    return shared;
  const ui::OutlineItem* field = namedFields.empty() ? nullptr : namedFields.front();
  auto view = field ? field->view.lock() : resolveView(window, name);
  if (!view) return noElementText(items, name);
  if (underDialog(window, *view)) return kDialogFirst;
  // The field then holds TEXT: what it held is deleted first, so a mistyped value can be typed again.
  if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
    if (!field->isEnabled()) return "\"" + name + "\" is a field that is disabled: it takes no typing.";
    int held = static_cast<int>(sys::textLength(field->text()));
    if (held > 0) ui::test::deleteBackward(*field, held);
    ui::test::typeText(*field, text);
    return "";
  }
  if (auto textView = std::dynamic_pointer_cast<ui::TextView>(view)) {
    if (!textView->isEditable()) return "\"" + name + "\" is a text view that only shows its text: it takes no typing.";
    ui::test::replace(*textView, 0, sys::textLength(textView->text()), "");
    ui::test::typeText(*textView, text);
    return "";
  }
  return "\"" + name + "\" is not a text field.";
}

std::string pressReturnIn(const ui::Window& window, const std::string& name) {
  const auto items = ui::outlineItems(window);
  if (std::string shared = sharedNameText(window, items, ui::findItems(items, name), name); !shared.empty())
    return shared;
  auto view = ui::test::findElement(window, items, name).view;
  if (!view) return noElementText(items, name);
  if (underDialog(window, *view)) return kDialogFirst;
  auto field = std::dynamic_pointer_cast<ui::TextField>(view);
  if (!field) return "\"" + name + "\" is not a text field.";
  ui::test::pressReturn(*field);
  return "";
}

std::string swipeScreen(const ui::Window& window, bool fingerMovesLeft) {
  if (dialogShown(window)) return kDialogFirst;
  auto screen = window.topScreenController();
  std::shared_ptr<ui::ScrollView> scroll = sidewaysScrollView(window);
  if (!scroll && screen) scroll = ui::test::findScrollView(*screen->view(), [](const ui::ScrollView&) { return true; });
  if (!scroll) return "Nothing on this screen can be swiped.";
  if (!ui::test::flick(*scroll, fingerMovesLeft)) return "The screen does not scroll.";
  return "";
}

std::string swipeDeleteRow(const ui::Window& window, const std::string& number) {
  if (dialogShown(window)) return kDialogFirst;
  auto items = ui::outlineItems(window);
  const ui::OutlineItem* item = ui::findItem(items, number);
  if (!item || item->number == 0 || std::to_string(item->number) != number) return noElementText(number);
  const std::string shown = "[" + number + "]";
  auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(item->view.lock());
  if (item->kind != "Row" || !cell) return shown + " is not a row of a list: swipe takes a row's number (a Row line).";
  std::shared_ptr<ui::TableView> table;
  for (const ui::View* v : pathTo(window, *cell)) {
    if (auto t = dynamic_cast<const ui::TableView*>(v)) {
      table = std::static_pointer_cast<ui::TableView>(std::const_pointer_cast<ui::View>(t->shared_from_this()));
    }
  }
  auto ip = table ? table->indexPathForCell(cell) : std::nullopt;
  if (!ip) return shown + " is not a row of a list: swipe takes a row's number (a Row line).";
  if (!ui::test::swipeDelete(table, *ip)) return "Row " + ip->text() + " cannot be deleted by a swipe.";
  return "";
}

MoreWatch::MoreWatch(const ui::Window& window) {
  if (auto list = pulledList(window, false); list && !loadedAll(*list)) list_ = list;
}

bool MoreWatch::endedList() const {
  auto list = list_.lock();
  return list && loadedAll(*list);
}

bool moreBelow(ui::ScrollView& scroll) { return scroll.contentOffset().y < endOffset(scroll) - 0.5; }

bool moreAbove(const ui::ScrollView& scroll) {
  return scroll.contentOffset().y > scroll.minimumContentOffset().y + 0.5;
}

RowsInView rowsInView(ui::TableView& table) {
  RowsInView rows;
  std::vector<int> before;  // rows in the sections before each
  for (int s = 0; s < table.numberOfSections(); ++s) {
    before.push_back(rows.total);
    rows.total += table.numberOfRowsInSection(s);
  }
  for (const ui::IndexPath& ip : table.indexPathsForVisibleRows()) {
    if (ip.section < 0 || ip.section >= static_cast<int>(before.size())) continue;
    const int n = before[static_cast<size_t>(ip.section)] + ip.row + 1;
    if (rows.first == 0 || n < rows.first) rows.first = n;
    rows.last = std::max(rows.last, n);
  }
  return rows;
}

std::string pullList(const ui::Window& window, bool down, std::string& note) {
  note.clear();
  if (dialogShown(window)) return kDialogFirst;
  auto scroll = pulledList(window, down);
  if (!scroll) return down ? "Nothing on this screen can be pulled to refresh." : "Nothing on this screen loads more.";
  auto table = std::dynamic_pointer_cast<ui::TableView>(scroll);
  const RowsInView before = table ? rowsInView(*table) : RowsInView{};
  if (!(down ? ui::test::pullDown(scroll) : ui::test::pullUp(scroll))) {
    note = down ? "(the list is refreshing already)" : "(nothing more to load)";
  }
  // On its way to the end a pull up passes the rows below those in view.
  const RowsInView after = table && !down ? rowsInView(*table) : RowsInView{};
  if (before.first > 0 && after.first > before.last + 1) {
    const int from = before.last + 1, to = after.first - 1;
    if (!note.empty()) note += "\n";
    note += "(passed row" +
            (from == to ? " " + std::to_string(from) : "s " + std::to_string(from) + "-" + std::to_string(to)) +
            " of " + std::to_string(before.total) + " on the way to the end: \"scroll up\" shows " +
            (from == to ? "it)" : "them)");
  }
  return "";
}

std::string scrollScreen(const ui::Window& window, bool down) {
  if (dialogShown(window)) return kDialogFirst;
  const auto views = upAndDownScrollViews(window);
  if (views.empty())
    return sidewaysScrollView(window) ? "This screen scrolls only sideways: \"swipe left\" or \"swipe right\" moves it."
                                      : "Nothing on this screen scrolls: all of it is in view.";
  return stepScroll(*views.front(), down, "");
}

std::string scrollToElement(const ui::Window& window, const std::string& name, std::string& note) {
  note.clear();
  if (dialogShown(window)) return kDialogFirst;
  const auto views = upAndDownScrollViews(window);
  auto items = ui::outlineItems(window);
  // A list or page named by itself moves about one screen, as "scroll" and "scroll up" move the screen's.
  const bool up = name.rfind("up ", 0) == 0;
  const std::string listName = up ? name.substr(3) : name;
  if (auto list = namedScrollView(views, items, listName)) {
    // One out of view is brought into view first, from its top.
    if (whollyOutOfView(window, *list)) {
      bringIntoWindowView(window, list);
      return "";
    }
    return stepScroll(*list, !up, listName);
  }
  const auto named = ui::findItems(items, name);
  if (std::string shared = sharedNameText(window, items, named, name); !shared.empty()) return shared;
  if (!named.empty()) {
    auto v = named.front()->view.lock();
    if (!v) return "";  // a tab or a bar button: always in view
    if (!underDialog(window, *v)) {
      const std::string number = std::to_string(named.front()->number);
      bringIntoWindowView(window, v);
      // Rows that left or came into view above it renumber it.
      if (name == number)
        for (const auto& item : ui::outlineItems(window))
          if (item.view.lock() == v && item.number > 0 && std::to_string(item.number) != number)
            note = "(that element is [" + std::to_string(item.number) + "] now)";
      return "";
    }
  }
  if (searchLists(window, views, name, true)) return "";
  if (views.empty()) return noElementText(items, name);
  return "There is no element \"" + name + "\" on this screen, from the top of its list to the end of what is " +
         "loaded (\"more\" loads more, where a list has more).";
}

std::string scrollCommand(const ui::Window& window, const ui::ScrollView& scroll, bool down) {
  const auto views = upAndDownScrollViews(window);
  if (!views.empty() && views.front().get() == &scroll) return down ? "scroll" : "scroll up";
  const auto items = ui::outlineItems(window);
  for (const auto& item : items) {
    if (item.view.lock().get() != &scroll) continue;
    if (item.name.empty() || namedScrollView(views, items, item.name).get() != &scroll) return "";
    return (down ? "scroll " : "scroll up ") + item.name;
  }
  return "";
}

std::string answerDialog(const ui::Window& window, const std::string& title) {
  const auto shown = ui::test::dialogs(window);
  if (shown.empty()) return "There is no dialog on screen.";
  if (ui::test::alertAction(window, title)) return "";
  const std::string button = dialogButtonNumbered(window, title);
  if (!button.empty() && ui::test::alertAction(window, button)) return "";
  const auto& top = shown.back();
  for (size_t i = 0; i < top.buttons.size(); ++i)
    if (top.buttons[i] == title && i < top.enabled.size() && !top.enabled[i])
      return "The dialog's button \"" + title + "\" is disabled.";
  return "There is no dialog button \"" + title + "\" on screen.";
}

std::string goBack(const ui::Window& window) {
  if (dialogShown(window)) return kDialogFirst;
  // The picker's way back is its cancel button.
  if (auto picker = presentedPicker(window))
    return ui::test::cancelPicker(*picker) ? "" : "The picker cannot be cancelled.";
  if (auto screen = window.topScreenController()) {
    if (auto left = screen->navigationItem().leftBarButtonItem()) {
      if (auto custom = left->customView()) {
        if (ui::test::tap(custom)) return "";
      } else if (ui::test::tapBarButton(*left)) {
        return "";
      }
    }
    auto nav = screen->navigationController();
    if (nav && nav->viewControllers().size() > 1 && ui::test::tapBack(*nav)) return "";
    // Screens that hide the navigation bar draw their own back button.
    if (auto own = screen->view()->viewWithOutletName("backButton"); own && ui::test::tap(own)) return "";
  }
  return "There is no way back from this screen.";
}

std::string selectTab(const ui::Window& window, const std::string& tab) {
  if (dialogShown(window)) return kDialogFirst;
  auto tabs = visibleTabBar(window);
  if (!tabs) return "There are no tabs on this screen.";
  if (tabs->tabBar()->isHidden()) return "This screen hides the tabs: go back first.";
  const auto& vcs = tabs->viewControllers();
  size_t index = vcs.size();
  char* end = nullptr;
  long n = std::strtol(tab.c_str(), &end, 10);
  if (!tab.empty() && end && !*end) {
    if (n >= 1 && static_cast<size_t>(n) <= vcs.size()) index = static_cast<size_t>(n - 1);
  } else {
    auto tabItems = tabs->tabBar()->items();
    for (size_t i = 0; i < tabItems.size(); ++i) {
      if (tabItems[i] && tabItems[i]->title() == tab) index = i;
    }
  }
  if (index >= vcs.size())
    return "There is no tab \"" + tab + "\"; the tabs are numbered 1 to " + std::to_string(vcs.size()) + ".";
  // A refusal (the tab bar's delegate) leaves the screen as it is, or opens what it opens instead.
  tabs->tapTab(index);
  return "";
}

std::string pickPicture(const ui::Window& window, const std::string& file,
                        const std::function<void(const std::string& why)>& failedLater) {
  auto picker = presentedPicker(window);
  if (!picker) return "There is no image picker on screen: open one first (for example by tapping the avatar).";
  const std::string path = expandHome(file);
  std::ifstream in(path, std::ios::binary);
  if (!in) return "Cannot read the file \"" + file + "\".";
  char head[8] = {};
  in.read(head, sizeof head);
  if (!isPngOrJpeg(std::string_view(head, static_cast<size_t>(in.gcount()))))
    return "\"" + file + "\" is not a PNG or JPEG picture.";
  const auto [width, height] = ui::Image::headerPixelSize(path);
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > ui::Image::maxPixels())
    return "\"" + file + "\" has " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
           std::to_string(ui::Image::maxPixels()) + " a picture may have (SHOP_MAX_PICTURE_PIXELS).";
  const std::string unreadable = "\"" + file + "\" cannot be read as a picture.";
  if (width <= 0 || height <= 0) return unreadable;
  picker->pickFile(path, [failedLater, unreadable] {
    if (failedLater) failedLater(unreadable);
  });
  return "";
}

std::string expandHome(const std::string& path) {
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  return std::string(home) + path.substr(1);
}

bool isPngOrJpeg(std::string_view head) {
  return head.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || head.rfind("\xff\xd8\xff", 0) == 0;
}

}  // namespace app
