#pragma once
// Fonts (size and weight) and the deterministic text metrics every measurement uses.
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Color.h"

namespace ui {

struct Font {
  double size = 17;
  bool bold = false;

  static Font systemFont(double size) { return {size, false}; }
  static Font boldSystemFont(double size) { return {size, true}; }
  Font withSize(double s) const { return {s, bold}; }
  bool operator==(const Font& o) const { return size == o.size && bold == o.bold; }
  // "15" or "bold 14".
  std::string text() const;
};

inline Font systemFont(double size) { return Font::systemFont(size); }
inline Font boldSystemFont(double size) { return Font::boldSystemFont(size); }

// Title attributes of bars and bar items; unset members keep the default.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> color;
  bool operator==(const TextAttributes& o) const { return font == o.font && color == o.color; }
};

// The metric model: a character outside ASCII (CJK and the rest) is `size` wide, an ASCII
// character 0.5 * size; a line is 1.2 * size high; bold is no wider.
double textWidth(const std::string& text, const Font& font);
double lineHeight(const Font& font);
// Size of `text` wrapped at word boundaries (CJK wraps anywhere) within `maxWidth`, at most
// `maxLines` lines (0 = no limit) and `maxHeight` high. The empty text measures 0 x 0.
Size textSize(const std::string& text, const Font& font, double maxWidth, double maxHeight = 1e9, int maxLines = 0);
// Height of `text` in `font` within (width, maxHeight); line-fragment layout, no rounding.
double textHeight(const std::string& text, const Font& font, double width, double maxHeight = 1e9);

}  // namespace ui
