/*
 * Builds the block printed for the window's current screen between two rules. It holds the top
 * controller's class and title, then the outline with scroll notes added to its items, then
 * toasts, placed calls, loading web pages, dialogs and an image picker. A `Printed` pair carried
 * across calls makes each toast and call appear once. `UnchangedWatch` stores a short digest of
 * the same visible state before a tap and compares it afterwards.
 */
#include "app/ScreenText.h"

#include "app/Touch.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr const char* kRule = "────────────────────────────────────────────────────────────";

std::string toastText(const ui::ProgressHUD& hud) {
  return hud.detailsLabelText().empty() ? hud.labelText() : hud.detailsLabelText();
}

// What a list or page longer than its view shows, with the command that moves it: "(rows 1-3 of 6
// in view, more below: scroll)"; empty when all of it is in view, or when no command moves it.
std::string inViewNote(const ui::Window& window, ui::View& view) {
  auto scroll = dynamic_cast<ui::ScrollView*>(&view);
  // Only scroll views that do not page get a note.
  if (!scroll || scroll->isPagingEnabled()) return "";
  const bool above = moreAbove(*scroll);
  const bool below = moreBelow(*scroll);
  if (!above && !below) return "";
  const std::string down = scrollCommand(window, *scroll, true);
  const std::string up = scrollCommand(window, *scroll, false);
  // If either direction has no command, the whole note is dropped, even when content lies only one
  // way.
  if (down.empty() || up.empty()) return "";
  std::string note = "(";
  if (auto table = dynamic_cast<ui::TableView*>(scroll)) {
    const RowsInView rows = rowsInView(*table);
    // A first row of 0 leaves the row range out, so the note reads just "(more below: …)".
    if (rows.first > 0)
      note += "rows " + std::to_string(rows.first) + "-" + std::to_string(rows.last) + " of " +
              std::to_string(rows.total) + " in view, ";
  }
  // With rows 4-6 of 9 shown, this gives "(rows 4-6 of 9 in view, more above and below: DOWN or
  // UP)".
  if (above && below) return note + "more above and below: " + down + " or " + up + ")";
  return note + (below ? "more below: " + down : "more above: " + up) + ")";
}

// The number of the dialog button titled `title` in the outline; 0 when none has it.
int dialogButtonNumber(const std::vector<ui::OutlineItem>& items, const std::string& title) {
  // The first numbered item whose first text equals the title exactly and that `isDialogButton`
  // accepts wins.
  for (const auto& item : items)
    if (item.number > 0 && !item.texts.empty() && item.texts.front() == title && isDialogButton(item))
      return item.number;
  return 0;
}

void collectLoadingPages(const ui::View& view, std::vector<std::string>& urls) {
  // A hidden view is skipped together with all its subviews.
  if (view.isHidden()) return;
  if (auto web = dynamic_cast<const ui::WebView*>(&view); web && web->isLoading()) {
    // Only web views loading an http or https request are listed.
    const std::string scheme = web->request().scheme();
    if (scheme == "http" || scheme == "https") urls.push_back(web->request().url);
  }
  for (const auto& sub : view.subviews()) collectLoadingPages(*sub, urls);
}

}  // namespace

std::vector<std::string> loadingPages(const ui::Window& window) {
  std::vector<std::string> urls;
  collectLoadingPages(window, urls);
  return urls;
}

std::string className(const ui::ViewController& vc) {
  const char* mangled = typeid(vc).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below; on failure `status` is
  // nonzero and the raw typeid name is used.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Keeps what follows the last "::": "app::screens::LoginVC" becomes "LoginVC".
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::vector<ui::OutlineItem> withoutToasts(std::vector<ui::OutlineItem> items) {
  std::vector<ui::OutlineItem> kept;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != "Toast") {
      kept.push_back(std::move(items[i]));
      continue;
    }
    // Items deeper than the toast right after it are its children and are skipped too. For depths
    // Toast 1, 2, 2, 1, only the last item is kept.
    const int depth = items[i].depth;
    while (i + 1 < items.size() && items[i + 1].depth > depth) ++i;
  }
  return kept;
}

// Uses the current sizes, so a print with this value shows none of the earlier toasts or calls.
Printed Printed::now() { return {ui::ProgressHUD::history().size(), ui::Application::shared().placedCalls().size()}; }

std::string screenText(const ui::Window& window, Printed& printed, double secondsSinceStart) {
  std::ostringstream out;
  out << kRule << "\n";
  if (auto screen = window.topScreenController()) {
    std::string title = screen->title();
    // Falls back to the navigation item's title when the controller has none.
    if (title.empty()) title = screen->navigationItem().title();
    char when[32];
    std::snprintf(when, sizeof when, "%.1f s", secondsSinceStart);
    out << "Screen: " << ui::escapeControls(className(*screen));
    if (!title.empty()) out << " " << ui::quoted(title);
    out << "   (" << when << " after start)\n";
  }
  auto items = withoutToasts(ui::outlineItems(window));
  for (auto& item : items) {
    // Items whose view no longer exists get no note.
    if (auto v = item.view.lock()) {
      if (std::string note = inViewNote(window, *v); !note.empty()) item.details.push_back(note);
    }
  }
  out << ui::outlineText(items);
  const auto& history = ui::ProgressHUD::history();
  if (printed.toasts > history.size()) printed.toasts = 0;  // the history was cleared
  std::vector<std::pair<std::string, int>> toasts;          // each text once for a run of the same
  for (size_t i = printed.toasts; i < history.size(); ++i) {
    // Only text-mode HUDs are printed; the others are still counted as printed at the end.
    if (history[i]->mode() != ui::ProgressHUD::Mode::Text) continue;
    std::string text = toastText(*history[i]);
    // Equal neighbours fold into one entry: A, A, B, A gives A twice, then B, then A, so a repeat
    // after another toast prints again.
    if (!toasts.empty() && toasts.back().first == text) ++toasts.back().second;
    else toasts.emplace_back(std::move(text), 1);
  }
  for (const auto& [text, count] : toasts) {
    out << "Toast: " << ui::escapeControls(text);
    if (count > 1) out << "   (" << count << " times in a row)";
    out << "\n";
  }
  printed.toasts = history.size();
  const auto& calls = ui::Application::shared().placedCalls();
  // Same restart as for the toasts when the call list became shorter.
  if (printed.calls > calls.size()) printed.calls = 0;
  for (size_t i = printed.calls; i < calls.size(); ++i)
    out << "Call: " << ui::escapeControls(calls[i]) << " (a phone would dial it now; no call is made)\n";
  printed.calls = calls.size();
  for (const auto& url : loadingPages(window))
    out << "Loading: the web page " << ui::escapeControls(url) << " (\"outline\" shows it once loaded)\n";
  // Button numbers come from the toast-free outline, so a button without a numbered item prints
  // without "[n]".
  for (const auto& dialog : ui::test::dialogs(window)) {
    out << "Dialog:";
    if (!dialog.title.empty()) out << " " << ui::escapeControls(dialog.title);
    if (!dialog.message.empty()) out << (dialog.title.empty() ? " " : " - ") << ui::escapeControls(dialog.message);
    // Two spaces separate the buttons from a title or message, one when both are empty.
    out << (dialog.title.empty() && dialog.message.empty() ? " " : "  ");
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
      out << (i ? ", " : "");
      if (const int number = dialogButtonNumber(items, dialog.buttons[i]); number > 0) out << "[" << number << "] ";
      out << ui::escapeControls(dialog.buttons[i]);
    }
    out << "  (answer with: alert TITLE or alert NUMBER)\n";
  }
  if (presentedPicker(window))
    out << "Image picker: \"pick FILE\" gives it a picture (a PNG or JPEG file), \"back\" cancels it\n";
  out << kRule << "\n";
  return out.str();
}

namespace {

// What a tap could change that a person sees: the outline, the toasts, the calls and the dialogs.
std::string seenState(const ui::Window& window) {
  std::string state = ui::outlineText(withoutToasts(ui::outlineItems(window)));
  // The three counts sit beside the outline, so a new toast, a placed call or a dialog opening or
  // closing changes the string even when the outline stays the same.
  state += "\n" + std::to_string(ui::ProgressHUD::history().size()) + " " +
           std::to_string(ui::Application::shared().placedCalls().size()) + " " +
           std::to_string(ui::test::dialogs(window).size());
  return state;
}

}  // namespace

UnchangedWatch::UnchangedWatch(const ui::Window& window, std::string name)
    : name_(std::move(name)), screen_(seenState(window)) {}

bool UnchangedWatch::sawNothing(const ui::Window& window, bool workSeen) const {
  // Outside work seen during the tap counts as a change whatever the screen shows.
  return !workSeen && seenState(window) == screen_;
}

std::string UnchangedWatch::text() const {
  return "The tap on \"" + name_ + "\" changed nothing on the screen and started nothing.";
}

}  // namespace app
