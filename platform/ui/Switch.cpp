/*
 * Sizes the switch 51 by 31 points and flips its on state on each tap before sending ValueChanged.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/Outline.h"

namespace ui {

Switch::Switch() { setFrame({0, 0, 51, 31}); }

// Only the origin of the given frame is kept; the size is always 51 by 31.
Switch::Switch(const Rect& frame) : Control({frame.x(), frame.y(), 51, 31}) {}

void Switch::performTap() {
  // Keeps the switch alive while its actions run, in case a target releases it.
  auto keep = weak_from_this().lock();
  on_ = !on_;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::describeOutline(OutlineItem& item) const {
  Control::describeOutline(item);
  item.kind = "Switch";
  item.states.insert(item.states.begin(), on_ ? "on" : "off");
}

}  // namespace ui
