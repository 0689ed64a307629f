#pragma once
// RGBA colours with components in 0..1.
#include <string>

namespace ui {

struct Color {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 0;

  static constexpr Color rgba(double red, double green, double blue, double alpha = 1.0) {
    return {red, green, blue, alpha};
  }
  // Components given as 0..255, as the screens write them.
  static constexpr Color fromRGB255(double red, double green, double blue, double alpha = 1.0) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
  static Color white(double w, double alpha = 1.0) { return {w, w, w, alpha}; }

  // The platform's named colours.
  static Color clear() { return {0, 0, 0, 0}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color grey() { return {0.5, 0.5, 0.5, 1}; }
  static Color lightGrey() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color darkGrey() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }
  static Color purple() { return {0.5, 0, 0.5, 1}; }
  static Color brown() { return {0.6, 0.4, 0.2, 1}; }

  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Equal within 1/1000 per component (colours are often computed as x/255).
  bool operator==(const Color& o) const;
  // "rgba(1, 0.451, 0, 1)" or the name of a named colour ("grey").
  std::string text() const;
};

}  // namespace ui
