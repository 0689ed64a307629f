/*
 * Implements the fixed text metric model. A string is split into units (ASCII words, single spaces
 * or tabs, single non-ASCII characters and newlines), each with a width taken from the font size.
 * textWidth sums those widths. textSize lays the units into greedily wrapped lines, discounts each
 * line's trailing spaces, and then trims the line count by maxLines and maxHeight.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/foundation/Text.h"

namespace ui {

namespace {

// One layout unit: an ASCII word, a single space, a single non-ASCII character, or a newline.
struct Unit {
  std::string text;
  double width;
  bool space;
  bool newline;
};

// Example at size 10: "ab c" gives "ab" 10 wide, a space 5 and "c" 5, so textWidth is 20. A tab
// counts as one space.
std::vector<Unit> units(const std::string& s, double size) {
  std::vector<Unit> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n') {
      out.push_back({"\n", 0, false, true});
      ++i;
    } else if (c == ' ' || c == '\t') {
      out.push_back({" ", size * 0.5, true, false});
      ++i;
    } else if (c < 0x80) {
      size_t j = i;
      while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80 && s[j] != ' ' && s[j] != '\t' && s[j] != '\n')
        ++j;
      out.push_back({s.substr(i, j - i), (j - i) * size * 0.5, false, false});
      i = j;
    } else {
      // A non-ASCII character takes the byte count that sys::characterBytes reports at i, and it
      // measures a full `size` wide.
      const size_t n = sys::characterBytes(s, i);
      out.push_back({s.substr(i, n), size, false, false});
      i += n;
    }
  }
  return out;
}

}  // namespace

std::string Font::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", size);
  return bold ? std::string("bold ") + buf : std::string(buf);
}

double textWidth(const std::string& text, const Font& font) {
  double w = 0;
  for (auto& u : units(text, font.size)) w += u.width;
  return w;
}

double lineHeight(const Font& font) { return font.size * 1.2; }

Size textSize(const std::string& text, const Font& font, double maxWidth, double maxHeight, int maxLines) {
  if (text.empty()) return {0, 0};
  const double charW = font.size * 0.5;
  std::vector<double> lines{0};
  std::vector<double> trailing{0};  // width of the spaces ending each line (not counted)
  bool wrapped = false;             // the current line began by wrapping, not by a newline
  auto newLine = [&](bool wrap) {
    lines.push_back(0);
    trailing.push_back(0);
    wrapped = wrap;
  };
  // The small epsilon keeps a line that fits exactly from wrapping because of floating-point
  // rounding.
  const double limit = maxWidth + 1e-9;
  for (auto& u : units(text, font.size)) {
    double& cur = lines.back();
    if (u.newline) {
      newLine(false);
    } else if (u.space) {
      // A space that would start a wrapped line is dropped; after an explicit newline it is kept.
      if (cur == 0 && wrapped) continue;  // no leading space after a wrap
      if (cur + u.width <= limit) {
        cur += u.width;
        trailing.back() += u.width;
      } else {
        newLine(true);  // the space that ends a full line is dropped
      }
    } else if (cur + u.width <= limit) {
      cur += u.width;
      trailing.back() = 0;
    } else if (u.width <= limit) {
      newLine(true);
      lines.back() = u.width;
    } else if (static_cast<unsigned char>(u.text[0]) >= 0x80) {
      if (cur > 0) newLine(true);
      lines.back() += u.width;
      trailing.back() = 0;
    } else {
      // A word wider than the line breaks between characters.
      for (size_t k = 0; k < u.text.size(); ++k) {
        if (lines.back() + charW > limit && lines.back() > 0) newLine(true);
        lines.back() += charW;
      }
      trailing.back() = 0;
    }
  }
  size_t count = lines.size();
  if (maxLines > 0) count = std::min(count, static_cast<size_t>(maxLines));
  const double lh = lineHeight(font);
  // At least one line is always counted. For size 10 (line height 12) and maxHeight 30, fit is
  // floor(2.5) = 2 lines, so the height is 24.
  size_t fit = static_cast<size_t>(std::floor(maxHeight / lh + 1e-9));
  if (fit < 1) fit = 1;
  count = std::min(count, fit);
  double width = 0;
  // Trailing spaces do not count. At size 10, "a " measures 5 wide, not 10.
  for (size_t k = 0; k < count; ++k) width = std::max(width, lines[k] - trailing[k]);
  return {std::min(width, maxWidth), count * lh};
}

double textHeight(const std::string& text, const Font& font, double width, double maxHeight) {
  return textSize(text, font, width, maxHeight).height;
}

}  // namespace ui
