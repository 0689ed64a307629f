/*
 * Compares colours component-wise within a tolerance and prints a colour either as the first
 * matching named colour or as an rgba() text with three significant digits.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace ui {

bool Color::operator==(const Color& o) const {
  // Tolerance example: 115/255 ≈ 0.45098 equals 0.451, because the difference is below 0.001.
  auto near = [](double x, double y) { return std::fabs(x - y) < 1e-3; };
  return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
}

std::string Color::text() const {
  static const std::pair<const char*, Color> named[] = {
      {"clear", clear()},       {"white", white()},   {"black", black()}, {"grey", grey()}, {"lightGrey", lightGrey()},
      {"darkGrey", darkGrey()}, {"red", red()},       {"green", green()}, {"blue", blue()}, {"orange", orange()},
      {"yellow", yellow()},     {"purple", purple()}, {"brown", brown()},
  };
  for (auto& [name, c] : named)
    if (*this == c) return name;
  char buf[96];
  // %.3g prints 0.45098 as 0.451 and 1 as 1, with no trailing zeros.
  std::snprintf(buf, sizeof buf, "rgba(%.3g,%.3g,%.3g,%.3g)", r, g, b, a);
  return buf;
}

}  // namespace ui
