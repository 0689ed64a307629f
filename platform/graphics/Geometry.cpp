#include "platform/graphics/Geometry.h"

#include <cstdio>

namespace ui {

namespace {
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

std::string describe(const Rect& r) {
  return "(" + number(r.x()) + "," + number(r.y()) + "," + number(r.width()) + "," + number(r.height()) + ")";
}

}  // namespace ui
