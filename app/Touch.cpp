#include "app/Touch.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/ui/ImagePicker.h"
#include "platform/ui/Outline.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

// The chain of views from the window down to `view` (empty when it is not in the window).
// Found through the subview lists: a view added in its parent's constructor has no superview.
bool pathTo(const ui::View& from, const ui::View& view, std::vector<const ui::View*>& path) {
  path.push_back(&from);
  if (&from == &view) return true;
  for (const auto& sub : from.subviews()) {
    if (pathTo(*sub, view, path)) return true;
  }
  path.pop_back();
  return false;
}

std::vector<const ui::View*> pathTo(const ui::Window& window, const ui::View& view) {
  std::vector<const ui::View*> path;
  pathTo(window, view, path);
  return path;
}

// The centre of the last view of `path`, in the coordinates of the first.
ui::Point centreAlong(const std::vector<const ui::View*>& path) {
  if (path.empty()) return {};
  const ui::Rect b = path.back()->bounds();
  ui::Point p{b.x() + b.width() / 2, b.y() + b.height() / 2};
  for (size_t i = path.size() - 1; i > 0; --i) {
    const ui::Rect f = path[i]->frame();
    const ui::Rect bounds = path[i]->bounds();
    p = {p.x - bounds.x() + f.x(), p.y - bounds.y() + f.y()};
  }
  return p;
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
    } else if (auto sib = std::find(siblings.begin(), siblings.end(), v); sib != siblings.end() &&
                                                                        v->frame().contains(centre)) {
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

// Why a tap on the element did nothing, and what to tap instead.
std::string whyNoTap(const ui::Window& window, const std::vector<ui::OutlineItem>& items, const ui::OutlineItem* item,
                     const ui::View& view, const std::string& name) {
  const std::string shown = "\"" + (item && !item->texts.empty() ? item->texts.front() : name) + "\"";
  if (view.isHidden() || (item && item->hasState("hidden"))) return shown + " is hidden.";
  if (item && item->hasState("disabled")) return shown + " is disabled.";
  // The nearest numbered element.
  const ui::Point centre = centreAlong(pathTo(window, view));
  const ui::OutlineItem* nearest = nullptr;
  double best = 0;
  for (const auto& other : items) {
    auto v = other.number > 0 ? other.view.lock() : nullptr;
    if (!v) continue;
    const ui::Point p = centreAlong(pathTo(window, *v));
    const double d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
    if (!nearest || d < best) {
      nearest = &other;
      best = d;
    }
  }
  const std::string what = shown + " is a " + kindWord(item ? item->kind : "element");
  if (!nearest) return what + " and does nothing when tapped.";
  return what + "; tap the " + kindWord(nearest->kind) + " beside it: [" + std::to_string(nearest->number) + "]";
}

}  // namespace

std::string tapElement(const ui::Window& window, const std::string& name) {
  auto items = ui::outlineItems(window);
  const ui::OutlineItem* item = ui::findItem(items, name);
  if (item && item->actionable && item->activate) {
    item->activate();
    return "";
  }
  auto view = item ? item->view.lock() : const_cast<ui::Window&>(window).viewWithOutletName(name);
  if (!view) return "There is no element \"" + name + "\" on this screen. Type \"outline\" to see the numbered elements.";
  if (const ui::OutlineItem* cover = coveringItem(window, items, *view)) {
    cover->activate();  // a finger on the text lands on the element over or around it
    return "";
  }
  if (ui::test::tap(view)) return "";
  return whyNoTap(window, items, item, *view, name);
}

std::string pickPicture(const ui::Window& window, const std::string& file) {
  std::shared_ptr<ui::ImagePickerController> picker;
  for (auto vc = window.rootViewController(); vc && !picker; vc = vc->presentedViewController()) {
    picker = std::dynamic_pointer_cast<ui::ImagePickerController>(vc);
  }
  if (!picker) return "There is no image picker on screen: open one first (for example by tapping the avatar).";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "Cannot read the file \"" + file + "\".";
  char head[8] = {};
  in.read(head, sizeof head);
  if (!isPngOrJpeg(std::string_view(head, static_cast<size_t>(in.gcount()))))
    return "\"" + file + "\" is not a PNG or JPEG picture.";
  if (!ui::test::pickImage(picker, file)) return "\"" + file + "\" cannot be read as a picture.";
  return "";
}

bool isPngOrJpeg(std::string_view head) {
  return head.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || head.rfind("\xff\xd8\xff", 0) == 0;
}

}  // namespace app
