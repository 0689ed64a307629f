#pragma once
// The text the terminal prints for the screen: its class and title, the outline with the
// numbered elements, the toasts shown since the last print (each once) and any dialog. Every
// text from outside shows control characters escaped.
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

// The outline without its toast lines (their texts are printed once, below the screen).
std::vector<ui::OutlineItem> withoutToasts(std::vector<ui::OutlineItem> items);

// The class name of the screen without its namespace ("LoginVC").
std::string className(const ui::ViewController& vc);

}  // namespace app
