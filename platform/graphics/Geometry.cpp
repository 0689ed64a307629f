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
  return "(" + numberText(r.x()) + "," + numberText(r.y()) + "," + numberText(r.width()) + "," +
         numberText(r.height()) + ")";
}

}  // namespace ui
