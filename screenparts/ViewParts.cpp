/*
 * Builds labels and image buttons through addPart, which names, adds and optionally keeps each
 * view; the keeping overloads only add a weak store on top of the plain ones.
 */
#include "screenparts/ViewParts.h"

namespace screenparts {

std::shared_ptr<ui::Label> addLabel(ui::View& parent, std::weak_ptr<ui::Label>& keep, const std::string& outlet,
                                    const ui::Rect& frame, const LabelLook& look) {
  // The plain overload does the building; only the weak reference is added here.
  auto label = addLabel(parent, outlet, frame, look);
  keep = label;
  return label;
}

std::shared_ptr<ui::Label> addLabel(ui::View& parent, const std::string& outlet, const ui::Rect& frame,
                                    const LabelLook& look) {
  auto label = addPart<ui::Label>(parent, outlet, frame);
  // Each unset optional leaves the new label's default, so an empty look applies no styling.
  if (look.font) label->setFont(*look.font);
  if (look.color) label->setTextColor(*look.color);
  if (look.lines) label->setNumberOfLines(*look.lines);
  if (look.alignment) label->setTextAlignment(*look.alignment);
  return label;
}

std::shared_ptr<ui::Button> addImageButton(ui::View& parent, std::weak_ptr<ui::Button>& keep, const std::string& outlet,
                                           const ui::Rect& frame, const std::string& imageName) {
  // The frame and Custom type go to the ui::Button constructor through addPart.
  auto button = addPart<ui::Button>(parent, keep, outlet, frame, ui::ButtonType::Custom);
  button->setImage(ui::Image::named(imageName));
  return button;
}

}  // namespace screenparts
