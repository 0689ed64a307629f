#include "app/ScreenText.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"

namespace app {

namespace {

constexpr const char* kRule = "────────────────────────────────────────────────────────────";

std::string toastText(const ui::ProgressHUD& hud) {
  return hud.detailsLabelText().empty() ? hud.labelText() : hud.detailsLabelText();
}

}  // namespace

std::string className(const ui::ViewController& vc) {
  const char* mangled = typeid(vc).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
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
    const int depth = items[i].depth;
    while (i + 1 < items.size() && items[i + 1].depth > depth) ++i;
  }
  return kept;
}

std::string screenText(const ui::Window& window, size_t& toastsShown, double secondsSinceStart) {
  std::ostringstream out;
  out << kRule << "\n";
  if (auto screen = shoptest::topScreen(window)) {
    std::string title = screen->title();
    if (title.empty()) title = screen->navigationItem().title();
    char when[32];
    std::snprintf(when, sizeof when, "%.1f s", secondsSinceStart);
    out << "Screen: " << ui::escapeControls(className(*screen));
    if (!title.empty()) out << " " << ui::quoted(title);
    out << "   (" << when << " after start)\n";
  }
  out << ui::outlineText(withoutToasts(ui::outlineItems(window)));
  const auto& history = ui::ProgressHUD::history();
  if (toastsShown > history.size()) toastsShown = 0;  // the history was cleared
  for (size_t i = toastsShown; i < history.size(); ++i) {
    if (history[i]->mode() == ui::ProgressHUD::Mode::Text)
      out << "Toast: " << ui::escapeControls(toastText(*history[i])) << "\n";
  }
  toastsShown = history.size();
  for (const auto& dialog : ui::test::dialogs(window)) {
    out << "Dialog:";
    if (!dialog.title.empty()) out << " " << ui::escapeControls(dialog.title);
    if (!dialog.message.empty()) out << (dialog.title.empty() ? " " : " - ") << ui::escapeControls(dialog.message);
    out << (dialog.title.empty() && dialog.message.empty() ? " [" : "  [");
    for (size_t i = 0; i < dialog.buttons.size(); ++i) out << (i ? ", " : "") << ui::escapeControls(dialog.buttons[i]);
    out << "]  (answer with: alert TITLE)\n";
  }
  out << kRule << "\n";
  return out.str();
}

}  // namespace app
