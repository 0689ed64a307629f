/*
 * Holds the main screen's size and scale in file-level variables shared by every caller; the
 * setters change them for the whole process until reset restores 320 x 568 at scale 2.
 */
#include "platform/ui/Screen.h"

namespace ui {

namespace {
Size screenSize{320, 568};
double screenScale = 2.0;
}  // namespace

Rect Screen::mainBounds() { return {0, 0, screenSize.width, screenSize.height}; }
void Screen::setMainSize(double width, double height) { screenSize = {width, height}; }
double Screen::scale() { return screenScale; }
void Screen::setScale(double s) { screenScale = s; }
void Screen::reset() {
  screenSize = {320, 568};
  screenScale = 2.0;
}

}  // namespace ui
