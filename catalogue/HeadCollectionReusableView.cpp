/*
 * Builds a 24-point, screen-wide header on the pale background: a 13-point label inset 8 points
 * each side, under a control spanning the whole header.
 */
#include "catalogue/HeadCollectionReusableView.h"

#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

#include "platform/ui/Screen.h"

namespace catalogue {

HeadCollectionReusableView::HeadCollectionReusableView() {
  const double w = ui::Screen::mainBounds().width();
  setFrame({0, 0, w, 24});
  setBackgroundColor(screenparts::kPaleBackground);
  screenparts::addLabel(*this, headLab_, "headLab", ui::Rect{8, 0, w - 16, 24}, {.font = ui::Font::systemFont(13)});
  screenparts::addPart<ui::Control>(*this, control_, "control", ui::Rect{0, 0, w, 24});
}

}  // namespace catalogue
