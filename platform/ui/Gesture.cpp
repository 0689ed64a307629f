/*
 * Keeps a recogniser's registrations of target, action name and handler, at most one per target
 * and action pair, and runs them when the gesture fires. fire stores the location, sets Ended,
 * calls each handler, then drops back to Possible, so Ended is only seen from inside a handler.
 */
#include "platform/ui/Gesture.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

void GestureRecognizer::addTarget(const void* target, const std::string& action, Handler handler) {
  for (auto& t : targets_)
    if (t.target == target && t.action == action) {
      t.handler = std::move(handler);
      return;
    }
  targets_.push_back({target, action, std::move(handler)});
}

void GestureRecognizer::removeTarget(const void* target, const std::string& action) {
  // An empty action removes every registration of the target, whatever its action name.
  targets_.erase(
      std::remove_if(targets_.begin(), targets_.end(),
                     [&](const Target& t) { return t.target == target && (action.empty() || t.action == action); }),
      targets_.end());
}

std::vector<std::string> GestureRecognizer::actionNames() const {
  std::vector<std::string> names;
  for (auto& t : targets_) names.push_back(t.action);
  return names;
}

bool GestureRecognizer::fire(Point location) {
  if (!enabled_ || !view()) return false;
  auto keep = shared_from_this();
  location_ = location;
  state_ = GestureState::Ended;
  // Runs a copy, so a handler may add or remove targets without breaking the loop; one removed
  // mid-run still runs this time.
  auto targets = targets_;
  for (auto& t : targets)
    if (t.handler) t.handler(*this);
  state_ = GestureState::Possible;
  return true;
}

}  // namespace ui
