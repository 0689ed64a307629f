#pragma once
// Debounced press callbacks on buttons: a press is accepted only 500 ms or more after the last
// accepted one (the interval counts from the last accepted press, in either direction of the
// clock), and the callback then runs 0.1 s later on the main queue.
#include <cstdint>
#include <functional>

#include "platform/ui/Button.h"

namespace screenparts {

using ButtonAction = std::function<void()>;

// Stores the callback, resets the last press time to 0 and adds the button itself as target of
// "doTouchUpInside:" for touch-up-inside. Capture the owning screen weakly in the callback.
void setOnButtonPressedHandler(ui::Button& button, ButtonAction handler);
// The debounced runner.
void doTouchUpInside(ui::Button& button);

ButtonAction action(const ui::Button& button);
void setAction(ui::Button& button, ButtonAction handler);
// Milliseconds since 1970 of the last accepted press; 0 when none.
int64_t lastPressedTime(const ui::Button& button);
void setLastPressedTime(ui::Button& button, int64_t ms);

}  // namespace screenparts
