/*
 * Builds the outline. OutlineBuilder walks views depth first, asking each to describe itself and
 * its children, and appends OutlineItems with their depth. Actionable items get a running number
 * from 1 while numbering is on. line() renders one item as a single escaped text line, and
 * outlineText joins the lines. findItems resolves a query against a finished list by trying, in
 * turn, an element number, outlet name, action name, whole text and whole placeholder, preferring
 * numbered items; partMatches and actionableItems filter the list further.
 */
#include "platform/ui/Outline.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/foundation/Text.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

bool OutlineItem::hasState(const std::string& s) const {
  return std::find(states.begin(), states.end(), s) != states.end();
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  sys::appendEscaped(out, text, true);
  return out + "\"";
}

std::string escapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  sys::appendEscaped(out, text, false);
  return out;
}

std::string OutlineItem::line() const {
  // Indents two spaces per level; e.g., depth 2, number 3, kind Button, name ok and text Go give
  // four spaces then [3] Button ok "Go". Texts are quoted; the other parts are only
  // control-escaped.
  std::string s(static_cast<size_t>(depth) * 2, ' ');
  if (number > 0) s += "[" + std::to_string(number) + "] ";
  s += escapeControls(kind);
  if (!name.empty()) s += " " + escapeControls(name);
  for (auto& t : texts) s += " " + quoted(t);
  // Details may carry outside text (picture addresses, errors); quoted parts are escaped already.
  for (auto& d : details) s += " " + escapeControls(d);
  for (auto& st : states) s += " " + escapeControls(st);
  for (auto& a : actions) s += " action=" + escapeControls(a);
  return s;
}

namespace {
std::string nameOf(const View& v) {
  // An outlet name wins; otherwise a non-zero tag such as 7 becomes "#7".
  if (!v.outletName().empty()) return v.outletName();
  if (v.tag() != 0) return "#" + std::to_string(v.tag());
  return "";
}
}  // namespace

void OutlineBuilder::visit(const View& view) {
  OutlineItem item;
  item.view = std::const_pointer_cast<View>(view.weak_from_this().lock());
  item.name = nameOf(view);
  view.describeOutline(item);
  // A hidden view with a name gets one non-actionable "hidden" line and none of its children; an
  // unnamed hidden view vanishes together with its subtree.
  if (view.isHidden()) {
    if (item.name.empty()) return;
    item.actionable = false;
    item.activate = nullptr;
    item.skip = false;
    item.states.push_back("hidden");
    add(std::move(item));
    return;
  }
  // A skipped view adds no line of its own, so its children land at the current depth rather than
  // one level deeper.
  if (item.skip) {
    view.outlineChildren(*this);
    return;
  }
  add(std::move(item));
  nested([&] { view.outlineChildren(*this); });
}

OutlineItem& OutlineBuilder::add(OutlineItem item) {
  item.depth = depth_;
  // An actionable item without its own activate gets one that taps the view, held weakly, and only
  // if the view still accepts touches. The returned reference points into items_, so the next add
  // can invalidate it.
  if (item.actionable && !item.activate) {
    std::weak_ptr<View> weak = item.view;
    item.activate = [weak] {
      if (auto v = weak.lock(); v && v->acceptsTouches()) v->performTap();
    };
  }
  if (!item.actionable) item.activate = nullptr;
  // Numbers go only to actionable items while numbering is on, so they count actionable lines in
  // order: 1, 2, 3.
  item.number = item.actionable && numbering_ ? next_++ : 0;
  items_.push_back(std::move(item));
  return items_.back();
}

void OutlineBuilder::nested(const std::function<void()>& f) {
  ++depth_;
  // Depth is raised only while f runs, so the lines f adds sit one level deeper.
  f();
  --depth_;
}

std::vector<OutlineItem> outlineItems(const Window& window) {
  OutlineBuilder b;
  // A window is outlined through its children only, so the window itself gets no line.
  window.outlineChildren(b);
  return b.take();
}

std::vector<OutlineItem> outlineItems(const View& view) {
  OutlineBuilder b;
  b.visit(view);
  return b.take();
}

std::string outlineText(const std::vector<OutlineItem>& items) {
  std::string out;
  for (auto& i : items) out += i.line() + "\n";
  return out;
}

std::string outline(const Window& window) { return outlineText(outlineItems(window)); }
std::string outline(const std::shared_ptr<Window>& window) { return window ? outline(*window) : std::string(); }
std::string outline(const View& view) {
  // A Window passed as a View still takes the window path.
  if (auto w = dynamic_cast<const Window*>(&view)) return outline(*w);
  return outlineText(outlineItems(view));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), isDigit); }

// Whether `text` holds the digits `number` as a number of its own (no digit right before or after).
bool holdsNumber(const std::string& text, const std::string& number) {
  // Tries every occurrence, moving on one byte at a time; e.g., "12" in "112 and 12" is found at
  // its second place.
  for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
    const size_t after = at + number.size();
    const bool digitBefore = at > 0 && isDigit(text[at - 1]);
    const bool digitAfter = after < text.size() && isDigit(text[after]);
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

// The placeholder detail of a field, quoted as the outline shows it; null when it has none.
const std::string* placeholderOf(const OutlineItem& i) {
  for (const auto& d : i.details)
    if (d.rfind("placeholder=\"", 0) == 0) return &d;
  return nullptr;
}

// Every item `match` takes: the numbered ones when any is, else the others.
template <class Match>
std::vector<const OutlineItem*> allMatches(const std::vector<OutlineItem>& items, const Match& match) {
  std::vector<const OutlineItem*> found;
  for (auto& i : items)
    if (i.number > 0 && match(i)) found.push_back(&i);
  // Numbered matches take precedence; unnumbered matches come back only when no numbered item
  // matches.
  if (!found.empty()) return found;
  for (auto& i : items)
    if (match(i)) found.push_back(&i);
  return found;
}

}  // namespace

std::vector<const OutlineItem*> findItems(const std::vector<OutlineItem>& items, const std::string& query) {
  if (query.empty()) return {};
  const bool digits = allDigits(query);
  // A number names the element with that number; numbers start at 1, and 0 names nothing.
  if (digits) {
    int n = 0;
    // A digit string too large for int fails here and falls through to the name matchers.
    const auto [end, error] = std::from_chars(query.data(), query.data() + query.size(), n);
    if (error == std::errc() && end == query.data() + query.size()) {
      if (n == 0) return {};
      for (auto& i : items)
        if (i.number == n) return {&i};
    }
  }
  // Built with quoted so it compares equal to the escaped placeholder detail stored by
  // describeOutline.
  const std::string exactPlaceholder = "placeholder=" + quoted(query);
  using Match = std::function<bool(const OutlineItem&)>;
  const Match matchers[] = {
      [&](const OutlineItem& i) { return i.name == query; },
      [&](const OutlineItem& i) { return std::find(i.actions.begin(), i.actions.end(), query) != i.actions.end(); },
      [&](const OutlineItem& i) { return std::find(i.texts.begin(), i.texts.end(), query) != i.texts.end(); },
      // A field's placeholder names it too (an alert's field has no outlet name).
      [&](const OutlineItem& i) {
        const std::string* p = placeholderOf(i);
        return p && *p == exactPlaceholder;
      },
  };
  // The first matcher with any hit decides; e.g., a query that is one element's outlet name and
  // another's text returns only the named element.
  for (auto& m : matchers)
    if (auto found = allMatches(items, m); !found.empty()) return found;
  // Digits that number no element name a text that holds them as a number (an order number).
  if (digits) {
    // Reached only when nothing else matched; e.g., "1024" finds the text "Order 1024" but not
    // "10245".
    return allMatches(items, [&](const OutlineItem& i) {
      return std::any_of(i.texts.begin(), i.texts.end(), [&](const std::string& t) { return holdsNumber(t, query); });
    });
  }
  return {};
}

const OutlineItem* findItem(const std::vector<OutlineItem>& items, const std::string& query) {
  const auto found = findItems(items, query);
  return found.empty() ? nullptr : found.front();
}

std::vector<const OutlineItem*> partMatches(const std::vector<OutlineItem>& items, const std::string& query) {
  std::vector<const OutlineItem*> found;
  if (query.empty()) return found;
  // The query is escaped the way placeholders are and its surrounding quotes are dropped, so it
  // can be searched inside the stored detail past the placeholder=" prefix. Texts are searched
  // raw, and only numbered items count.
  const std::string held = quoted(query);
  const std::string part = held.substr(1, held.size() - 2);
  for (auto& i : items) {
    if (i.number == 0) continue;
    const std::string* p = placeholderOf(i);
    if (std::any_of(i.texts.begin(), i.texts.end(),
                    [&](const std::string& t) { return t.find(query) != std::string::npos; }) ||
        (p && p->find(part, sizeof "placeholder=\"" - 1) != std::string::npos))
      found.push_back(&i);
  }
  return found;
}

std::vector<OutlineItem> actionableItems(const std::vector<OutlineItem>& items) {
  std::vector<OutlineItem> out;
  for (auto& i : items)
    if (i.number > 0) out.push_back(i);
  return out;
}

}  // namespace ui
