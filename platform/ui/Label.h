/*
 * Declares the text label view. Its text, font, colours, alignment, line count, wrapping and
 * shrink-to-fit settings are stored fields with plain getters and setters; displayedFont,
 * sizeThatFits and describeOutline turn them into a drawn font, a measured size and an outline
 * entry.
 */
#pragma once
// Text labels.
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);

  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  // 0 = as many lines as needed.
  int numberOfLines() const { return lines_; }
  // Stored as given: displayedFont shrinks only when this is exactly 1, and sizeThatFits passes it
  // to textSize.
  void setNumberOfLines(int n) { lines_ = n; }
  LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
  void setAdjustsFontSizeToFitWidth(bool a) { adjustsFont_ = a; }
  double minimumScaleFactor() const { return minScale_; }
  // At 0, the default, only the width bounds the shrink: a 300-wide text in a 100-wide label gets
  // a third of the font size.
  void setMinimumScaleFactor(double s) { minScale_ = s; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h; }
  const Color& highlightedTextColor() const { return highlightedColor_; }
  void setHighlightedTextColor(const Color& c) { highlightedColor_ = c; }
  double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
  void setPreferredMaxLayoutWidth(double w) { preferredMaxWidth_ = w; }

  // The font actually drawn: shrunk (down to minimumScaleFactor) to fit a one-line text into
  // the width when adjustsFontSizeToFitWidth is on.
  Font displayedFont() const;
  // Measured with the text metric model within size.width (numberOfLines respected).
  Size sizeThatFits(Size size) const override;
  void describeOutline(OutlineItem& item) const override;

 private:
  std::string text_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  // One line by default, so turning on adjustsFontSizeToFitWidth is enough for the label to
  // shrink.
  int lines_ = 1;
  LineBreakMode lineBreak_ = LineBreakMode::TruncatingTail;
  bool adjustsFont_ = false;
  double minScale_ = 0;
  // Read by describeOutline, which adds a "disabled" state when it is false.
  bool enabled_ = true;
  bool highlighted_ = false;
  Color highlightedColor_ = Color::white();
  double preferredMaxWidth_ = 0;
};

}  // namespace ui
