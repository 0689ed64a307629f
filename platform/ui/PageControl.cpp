/*
 * Keeps a page count floored at 0 and a current page clamped into range; a tap moves one page and
 * sends ValueChanged only when the page actually changes.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/Outline.h"

namespace ui {

PageControl::PageControl() = default;

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int n) {
  pages_ = std::max(0, n);
  setCurrentPage(current_);
}

// With 0 pages the range is [0,0], so the page stays 0; e.g., with 5 pages, 7 clamps to 4.
void PageControl::setCurrentPage(int p) { current_ = std::clamp(p, 0, std::max(0, pages_ - 1)); }

void PageControl::tapPage(bool forward) {
  int before = current_;
  setCurrentPage(current_ + (forward ? 1 : -1));
  // At either end the clamp cancels the move, and no event is sent.
  if (current_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::describeOutline(OutlineItem& item) const {
  Control::describeOutline(item);
  item.kind = "PageControl";
  // Shown 1-based; e.g., current 2 of 5 pages reads page=3/5.
  item.details.push_back("page=" + std::to_string(current_ + 1) + "/" + std::to_string(pages_));
  // Dots only take a tap when someone listens.
  item.actionable = item.actionable && !item.actions.empty();
  // Skipping drops only this line; OutlineBuilder still visits the children.
  if (hidesForSingle_ && pages_ <= 1) item.skip = true;
}

}  // namespace ui
