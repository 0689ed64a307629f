/*
 * Implements control state and target-action. State flags combine into a ControlState bit set.
 * Registrations are kept one per target and action pair, each with an event mask. Dispatch runs
 * every handler whose mask meets the event, and a tap sends touch down and then touch up inside,
 * with highlighting on in between.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Outline.h"

namespace ui {

// Example: a disabled, selected control yields 2 | 4 = 6; an enabled, idle one yields Normal (0).
ControlState Control::state() const {
  unsigned s = 0;
  if (!enabled_) s |= static_cast<unsigned>(ControlState::Disabled);
  if (selected_) s |= static_cast<unsigned>(ControlState::Selected);
  if (highlighted_) s |= static_cast<unsigned>(ControlState::Highlighted);
  return static_cast<ControlState>(s);
}

void Control::addTarget(const void* target, const std::string& action, ActionHandler handler, ControlEvent events) {
  // A matching pair needs both the same target pointer and the same action name; a null target
  // matches only other null-target registrations.
  for (auto& t : targets_)
    if (t.target == target && t.action == action) {
      t.handler = std::move(handler);
      t.events |= static_cast<unsigned>(events);
      return;
    }
  targets_.push_back({target, action, std::move(handler), static_cast<unsigned>(events)});
}

// Only the given event bits are cleared. Removing TouchDown from a TouchDown|TouchUpInside
// registration keeps it for TouchUpInside, while an entry left with no events is erased.
void Control::removeTarget(const void* target, const std::string& action, ControlEvent events) {
  for (auto& t : targets_)
    if (t.target == target && (action.empty() || t.action == action)) t.events &= ~static_cast<unsigned>(events);
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.events == 0; }),
                 targets_.end());
}

std::vector<std::string> Control::actionsForEvents(ControlEvent events) const {
  std::vector<std::string> names;
  for (auto& t : targets_)
    if (t.events & static_cast<unsigned>(events)) names.push_back(t.action);
  return names;
}

void Control::sendActionsForControlEvents(ControlEvent events) {
  // Holds a reference for the duration of dispatch, so a handler that drops the control's last
  // owner does not destroy it mid-loop.
  auto keep = weak_from_this().lock();
  // A handler may add or remove targets; run the ones registered when the event came.
  auto targets = targets_;
  for (auto& t : targets)
    if ((t.events & static_cast<unsigned>(events)) && t.handler) t.handler(*this);
}

bool Control::acceptsTouches() const { return enabled_ && View::acceptsTouches(); }

void Control::performTap() {
  auto keep = weak_from_this().lock();
  // Handlers for TouchDown see the control highlighted, and TouchUpInside handlers see it
  // unhighlighted again.
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchUpInside);
}

void Control::describeOutline(OutlineItem& item) const {
  item.kind = "Control";
  if (!enabled_) item.states.push_back("disabled");
  if (selected_) item.states.push_back("selected");
  // The outline lists only actions reachable by a tap or a value change.
  item.actions = actionsForEvents(ControlEvent::TouchUpInside | ControlEvent::ValueChanged);
  item.actionable = acceptsTouches();
}

}  // namespace ui
