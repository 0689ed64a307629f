#pragma once
// Page dots. A tap (drivers: tapPage) moves one page and sends ValueChanged.
#include <optional>

#include "platform/ui/Control.h"

namespace ui {

class PageControl : public Control {
 public:
  PageControl();
  explicit PageControl(const Rect& frame);

  int numberOfPages() const { return pages_; }
  // Also clamps the current page.
  void setNumberOfPages(int n);
  int currentPage() const { return current_; }
  // Clamped to [0, numberOfPages - 1].
  void setCurrentPage(int p);
  bool hidesForSinglePage() const { return hidesForSingle_; }
  void setHidesForSinglePage(bool h) { hidesForSingle_ = h; }
  std::optional<Color> pageIndicatorTintColor() const { return tint_; }
  void setPageIndicatorTintColor(const Color& c) { tint_ = c; }
  std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(const Color& c) { currentTint_ = c; }

  // A tap right of the current dot moves forward one page, left of it back one.
  void tapPage(bool forward);
  void performTap() override { tapPage(true); }
  void describeOutline(OutlineItem& item) const override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSingle_ = false;
  std::optional<Color> tint_;
  std::optional<Color> currentTint_;
};

}  // namespace ui
