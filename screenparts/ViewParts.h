#pragma once
// Building a cell or screen out of named parts, written once: make the view, name its outlet,
// give it its look, add it to its parent and keep a weak reference to it.
//
//   screenparts::addLabel(*contentView(), moneyLabel_, "moneyLabel", frame,
//                  {.font = ui::Font::systemFont(15), .color = screenparts::kPriceRed});
//   screenparts::addPart<ui::ImageView>(*contentView(), image_, "goods_image", frame);
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace screenparts {

// A view of type V made from `args`, named `outlet`, added to `parent`: for a part the screen
// finds by its outlet name or tag and does not keep; an empty outlet names nothing.
template <class V, class... Args>
std::shared_ptr<V> addPart(ui::View& parent, const std::string& outlet, Args&&... args) {
  auto part = std::make_shared<V>(std::forward<Args>(args)...);
  if (!outlet.empty()) part->setOutletName(outlet);
  parent.addSubview(part);
  return part;
}

// A part made elsewhere (e.g. by a GHControl factory), named `outlet` and added to `parent`.
template <class V>
std::shared_ptr<V> addPart(ui::View& parent, const std::string& outlet, std::shared_ptr<V> part) {
  if (!outlet.empty()) part->setOutletName(outlet);
  parent.addSubview(part);
  return part;
}

// The same, kept in `keep`.
template <class V, class... Args>
std::shared_ptr<V> addPart(ui::View& parent, std::weak_ptr<V>& keep, const std::string& outlet, Args&&... args) {
  auto part = addPart<V>(parent, outlet, std::forward<Args>(args)...);
  keep = part;
  return part;
}

// How a label reads; what is not given stays as a new label has it.
struct LabelLook {
  std::optional<ui::Font> font = std::nullopt;
  std::optional<ui::Color> color = std::nullopt;
  std::optional<int> lines = std::nullopt;
  std::optional<ui::TextAlignment> alignment = std::nullopt;
};

std::shared_ptr<ui::Label> addLabel(ui::View& parent, std::weak_ptr<ui::Label>& keep, const std::string& outlet,
                                    const ui::Rect& frame, const LabelLook& look);
// The same, not kept.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, const std::string& outlet, const ui::Rect& frame,
                                    const LabelLook& look);

// A custom button showing the named image.
std::shared_ptr<ui::Button> addImageButton(ui::View& parent, std::weak_ptr<ui::Button>& keep, const std::string& outlet,
                                           const ui::Rect& frame, const std::string& imageName);

}  // namespace screenparts
