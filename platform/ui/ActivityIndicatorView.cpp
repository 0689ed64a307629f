/*
 * Sizes the busy indicator's frame from its style and adds its kind and animating state to
 * outlines.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/Outline.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : View(Rect(0, 0, 20, 20)), style_(style) {
  // WhiteLarge is 37 by 37; the other styles keep 20 by 20.
  if (style == ActivityIndicatorStyle::WhiteLarge) setFrame(Rect(0, 0, 37, 37));
}

void ActivityIndicatorView::describeOutline(OutlineItem& item) const {
  View::describeOutline(item);
  item.kind = "ActivityIndicator";
  item.skip = false;
  if (animating_) item.states.push_back("animating");
}

}  // namespace ui
