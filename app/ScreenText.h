#pragma once
// The text the terminal prints for the screen: its class and title, the outline with the
// numbered elements (a list or page longer than its view says what is in view and whether more
// lies above or below), the toasts shown since the last print (each once; the same toast shown
// again and again in a row once, with the count), the web pages still loading and any dialog.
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

// `toastsShown` counts the toasts of the toast history already printed; it is moved on.
// `secondsSinceStart` is printed beside the title.
std::string screenText(const ui::Window& window, size_t& toastsShown, double secondsSinceStart);

// The addresses of the web pages on the window still loading over the network.
std::vector<std::string> loadingPages(const ui::Window& window);

// The outline without its toast lines (their texts are printed once, below the screen).
std::vector<ui::OutlineItem> withoutToasts(std::vector<ui::OutlineItem> items);

// The class name of the screen without its namespace ("LoginVC").
std::string className(const ui::ViewController& vc);

}  // namespace app
