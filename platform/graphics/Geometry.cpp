/*
 * Prints a rectangle as "(x,y,w,h)", each value in %g form, with anything within 1e-9 of zero
 * written as 0.
 */
#include "platform/graphics/Geometry.h"

#include <cmath>
#include <cstdio>

namespace ui {

std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

std::string describe(const Rect& r) {
  std::string text = "(";
  for (const double v : {r.x(), r.y(), r.width(), r.height()}) {
    if (text.size() > 1) text += ',';
    text += numberText(v);
  }
  text += ')';
  return text;
}

}  // namespace ui
