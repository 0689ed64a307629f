/*
 * Depth-first searches of a view tree for tests. findView walks the subviews in order and tests
 * each child before going into that child's own subviews, so the root itself is never matched. It
 * returns the first match, or null when nothing matches. The other finders only supply a predicate
 * and cast the result back to the kind they looked for.
 */
#include "testing/ViewLookup.h"

#include <typeinfo>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace shoptest {

std::shared_ptr<ui::View> findView(const ui::View& root, const std::function<bool(const ui::View&)>& match) {
  for (const auto& sub : root.subviews()) {
    // A matching parent is returned before any of its subviews are looked at.
    if (match(*sub)) return sub;
    if (auto found = findView(*sub, match)) return found;
  }
  return nullptr;
}

std::shared_ptr<ui::Label> findLabel(const ui::View& root, const std::string& text) {
  return std::dynamic_pointer_cast<ui::Label>(findView(root, [&](const ui::View& v) {
    auto* label = dynamic_cast<const ui::Label*>(&v);
    return label && label->text() == text;
  }));
}

std::shared_ptr<ui::ImageView> findImage(const ui::View& root, const std::string& imageName) {
  return std::dynamic_pointer_cast<ui::ImageView>(findView(root, [&](const ui::View& v) {
    auto* image = dynamic_cast<const ui::ImageView*>(&v);
    return image && image->image().name() == imageName;
  }));
}

std::shared_ptr<ui::View> findFill(const ui::View& root, const ui::Color& colour) {
  return findView(root,
                  [&](const ui::View& v) { return typeid(v) == typeid(ui::View) && v.backgroundColor() == colour; });
}

}  // namespace shoptest
