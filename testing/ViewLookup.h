#pragma once
// Finds views under a root the way a person tells them apart: by the text, picture or fill they
// show, or by their kind; never by their place among the subviews. Depth first, in subview
// order, the root itself left out; null when nothing matches.
#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
class Label;
class ImageView;
struct Color;
}  // namespace ui

namespace shoptest {

std::shared_ptr<ui::View> findView(const ui::View& root, const std::function<bool(const ui::View&)>& match);
// The first view of kind T.
template <class T>
std::shared_ptr<T> findKind(const ui::View& root) {
  return std::dynamic_pointer_cast<T>(
      findView(root, [](const ui::View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
}
// A label showing exactly this text.
std::shared_ptr<ui::Label> findLabel(const ui::View& root, const std::string& text);
// An image view showing the named image.
std::shared_ptr<ui::ImageView> findImage(const ui::View& root, const std::string& imageName);
// A plain view (a strip or a line, no subclass) filled with the colour.
std::shared_ptr<ui::View> findFill(const ui::View& root, const ui::Color& colour);

}  // namespace shoptest
