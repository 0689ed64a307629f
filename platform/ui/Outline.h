#pragma once
// The outline: the visible tree as text, one line per element, numbering the elements a
// person can act on. Overlays come first, then a presented dialog, then the screen; while a
// dialog is up only its elements are numbered.
//
//   [1] Button loginBtn "登录" action=login:
//       Label titleLabel "标题" bold 14
//   [2] TextField userNameTextField "" placeholder="手机号" editing
//
// Views describe themselves through View::describeOutline and View::outlineChildren, so new
// kinds (tables, cells, web views) add their own lines and actionable rows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class Window;

struct OutlineItem {
  int number = 0;  // 1-based for actionable elements, 0 otherwise
  int depth = 0;
  std::string kind;                  // "Button", "Label", "TextField", "Row", "Tab", "AlertAction", ...
  std::string name;                  // outlet name, else "#tag" for a non-zero tag, else ""
  std::vector<std::string> texts;    // shown texts, in order
  std::vector<std::string> states;   // "disabled", "selected", "secure", "hidden", "editing", ...
  std::vector<std::string> details;  // other key=value facts ("placeholder=...", "image=...")
  std::vector<std::string> actions;  // action names of the element's targets ("login:")
  std::weak_ptr<View> view;          // the element's view, when it is one
  std::function<void()> activate;    // what "tap" does; empty for non-actionable elements
  bool actionable = false;
  bool skip = false;  // set by describeOutline: no line of its own (children still visited)

  bool hasState(const std::string& s) const;
  std::string line() const;
};

class OutlineBuilder {
 public:
  // While `numbering` is false, actionable elements keep number 0 (under a dialog).
  explicit OutlineBuilder(bool numbering = true) : numbering_(numbering) {}

  // Visits a view: skipped entirely when hidden unless it has an outlet name or tag (then
  // one "hidden" line); otherwise its line, then its children one level deeper.
  void visit(const View& view);
  // Adds a line that is not a view (a row, a bar button, an alert action) at the current depth.
  OutlineItem& add(OutlineItem item);
  // Runs `f` one level deeper.
  void nested(const std::function<void()>& f);
  void setNumbering(bool on) { numbering_ = on; }
  int depth() const { return depth_; }

  std::vector<OutlineItem> take() { return std::move(items_); }
  // The line at `index` (lines are numbered in the order they were added); null past the end.
  OutlineItem* itemAt(size_t index) { return index < items_.size() ? &items_[index] : nullptr; }
  const std::vector<OutlineItem>& items() const { return items_; }

 private:
  std::vector<OutlineItem> items_;
  int depth_ = 0;
  int next_ = 1;
  bool numbering_;
};

// The element list of a window (see top), and of a single view tree.
std::vector<OutlineItem> outlineItems(const Window& window);
std::vector<OutlineItem> outlineItems(const View& view);
std::string outlineText(const std::vector<OutlineItem>& items);
std::string outline(const Window& window);
std::string outline(const std::shared_ptr<Window>& window);
std::string outline(const View& view);

// Resolves what a person names: a number ("3"), an outlet name, an action name
// ("searchBtnClick:"), a whole shown text, or a field's whole placeholder. Numbered elements win
// over others; digits that number no element name a text that holds them as a number of its own
// (an order number). Numbers start at 1: "0" names nothing. Null when nothing matches: a name that
// is only part of a text names nothing.
const OutlineItem* findItem(const std::vector<OutlineItem>& items, const std::string& query);
// Every item the query names in the first of those ways that names any, in outline order (numbered
// ones when any is): more than one when several elements carry the name. findItem is the first.
std::vector<const OutlineItem*> findItems(const std::vector<OutlineItem>& items, const std::string& query);
// The numbered elements whose text or placeholder holds `query` as a part, in outline order.
std::vector<const OutlineItem*> partMatches(const std::vector<OutlineItem>& items, const std::string& query);
// Only the numbered elements.
std::vector<OutlineItem> actionableItems(const std::vector<OutlineItem>& items);

// Quotes a text for an outline line: "text" with backslash, double quote and control
// characters escaped (see escapeControls).
std::string quoted(const std::string& text);
// The text with every control character escaped, so that no outside text can move the
// terminal's cursor, ring it or start a line of its own: \n \r \t \e, others as \u0007
// (C0, DEL, C1, and the line and paragraph separators U+2028 and U+2029).
std::string escapeControls(const std::string& text);

}  // namespace ui
