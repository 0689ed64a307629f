#pragma once
// The text the terminal prints for the screen: its class and title, the outline with the
// numbered elements (a list or page longer than its view says what is in view and whether more
// lies above or below), the toasts shown since the last print (each once; the same toast shown
// again and again in a row once, with the count), the calls placed since (as a phone would dial
// them), the web pages still loading and any dialog.
// Every text from outside shows control characters escaped.
#include <cstddef>
#include <string>
#include <vector>

namespace ui {
class ViewController;
class Window;
struct OutlineItem;
}  // namespace ui

namespace app {

// How much of the toast history and of the placed calls was printed already.
struct Printed {
  size_t toasts = 0;
  size_t calls = 0;
  static Printed now();  // everything so far counts as printed
};

// Prints what came since `printed` and moves it on. `secondsSinceStart` is printed beside the title.
std::string screenText(const ui::Window& window, Printed& printed, double secondsSinceStart);

// The addresses of the web pages on the window still loading over the network.
std::vector<std::string> loadingPages(const ui::Window& window);

// The outline without its toast lines (their texts are printed once, below the screen).
std::vector<ui::OutlineItem> withoutToasts(std::vector<ui::OutlineItem> items);

// Watches a tap for a change: the screen's outline, its toasts, calls and dialogs. A tap that
// changed none of them and started no outside work (a back-end call, a load) did nothing.
class UnchangedWatch {
 public:
  UnchangedWatch(const ui::Window& window, std::string name);
  bool sawNothing(const ui::Window& window, bool workSeen) const;
  // The line that says so.
  std::string text() const;

 private:
  std::string name_;
  std::string screen_;
};

// The class name of the screen without its namespace ("LoginVC").
std::string className(const ui::ViewController& vc);

}  // namespace app
