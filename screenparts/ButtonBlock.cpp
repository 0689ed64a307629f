/*
 * Keeps each button's callback and the time of its last accepted press as associated values under
 * two keys. setOnButtonPressedHandler installs both and routes touch-up-inside to doTouchUpInside,
 * which compares clock times and schedules the callback.
 */
#include "screenparts/ButtonBlock.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "screenparts/GHControl.h"

namespace screenparts {

namespace {
const char* const kAction = "action";
const char* const kLastPressed = "lastPressedTime";

int64_t nowMilliseconds() {
  // Whole milliseconds, cut; the small nudge keeps binary rounding of x.3 s from losing a ms.
  return static_cast<int64_t>(std::floor(sys::RunLoop::main().now() * 1000.0 + 1e-4));
}
}  // namespace

ButtonAction action(const ui::Button& button) {
  const std::any* a = button.findAssociated(kAction);
  // A missing value, an empty one, or one of another type reads as no action.
  if (!a || !a->has_value()) return nullptr;
  const auto* fn = std::any_cast<ButtonAction>(a);
  return fn ? *fn : nullptr;
}

void setAction(ui::Button& button, ButtonAction handler) { button.associated(kAction) = std::move(handler); }

int64_t lastPressedTime(const ui::Button& button) {
  const std::any* a = button.findAssociated(kLastPressed);
  if (!a || !a->has_value()) return 0;
  const auto* t = std::any_cast<int64_t>(a);
  // A missing value, or one of another type, reads as 0.
  return t ? *t : 0;
}

void setLastPressedTime(ui::Button& button, int64_t ms) { button.associated(kLastPressed) = ms; }

void setOnButtonPressedHandler(ui::Button& button, ButtonAction handler) {
  setAction(button, std::move(handler));
  // Reset to 0, so the handler's presses are not compared with a time stored before it was
  // installed.
  setLastPressedTime(button, 0);
  button.addTarget(
      &button, "doTouchUpInside:",
      [](ui::Control& sender) {
        if (auto* b = dynamic_cast<ui::Button*>(&sender)) doTouchUpInside(*b);
      },
      ui::ControlEvent::TouchUpInside);
}

void doTouchUpInside(ui::Button& button) {
  int64_t now = nowMilliseconds();
  // Example: last accepted at 10000 ms, so a press at 10499 is dropped and one at 10500 is
  // accepted. A press 499 ms before the stored time is dropped too.
  if (std::llabs(now - lastPressedTime(button)) < 500) return;
  // Only accepted presses move the reference time; taps every 300 ms are accepted at 0, 600, 1200,
  // and so on.
  setLastPressedTime(button, now);
  if (ButtonAction fn = action(button)) GHControl::performBlockOnMainThread(std::move(fn), 0.1f);
}

}  // namespace screenparts
