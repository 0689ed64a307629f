/*
 * Computes a label's shrunk font, its fitted size and its outline entry from the fields Label.h
 * declares.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/Outline.h"

namespace ui {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

Font Label::displayedFont() const {
  if (!adjustsFont_ || lines_ != 1 || text_.empty()) return font_;
  double width = bounds().width();
  double full = textWidth(text_, font_);
  if (full <= width || full <= 0) return font_;
  // The fit ratio, floored at minScale_: 100 wide for a 200-wide text gives 0.5, and a minScale_
  // of 0.7 gives 0.7, leaving the text wider than the label.
  double scale = std::max(minScale_ > 0 ? minScale_ : 0.0, width / full);
  return font_.withSize(font_.size * scale);
}

Size Label::sizeThatFits(Size size) const {
  // Zero or negative width means no limit; height is never limited here.
  double maxWidth = size.width > 0 ? size.width : 1e9;
  return textSize(text_, font_, maxWidth, 1e9, lines_);
}

void Label::describeOutline(OutlineItem& item) const {
  item.kind = "Label";
  item.texts.push_back(text_);
  if (!enabled_) item.states.push_back("disabled");
  View::describeOutline(item);
  item.kind = "Label";
  item.skip = false;
  if (text_.empty() && outletName().empty() && tag() == 0 && !item.actionable) item.skip = true;
}

}  // namespace ui
