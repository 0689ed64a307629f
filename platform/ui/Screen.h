#pragma once
// The main screen's metrics, settable by tests (320x480, 320x568, 375x667, 414x736).
#include "platform/graphics/Geometry.h"

namespace ui {

class Screen {
 public:
  // (0, 0, width, height) in points. Default 320 x 568.
  static Rect mainBounds();
  static void setMainSize(double width, double height);
  static double scale();
  static void setScale(double s);
  static void reset();
};

}  // namespace ui
