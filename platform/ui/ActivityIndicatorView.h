/*
 * Declares the activity indicator, a view whose style is fixed at construction and whose animating
 * flag is set by start and cleared by stop.
 */
#pragma once
// The spinning busy indicator.
#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  ActivityIndicatorStyle style() const { return style_; }
  void startAnimating() { animating_ = true; }
  void stopAnimating() { animating_ = false; }
  bool isAnimating() const { return animating_; }

  void describeOutline(OutlineItem& item) const override;

 private:
  ActivityIndicatorStyle style_;
  // Shown in outlines as the "animating" state.
  bool animating_ = false;
};

}  // namespace ui
