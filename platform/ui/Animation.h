#pragma once
// View animations. Headless: the changes (the end state) apply at once; the duration, delay
// and curve are recorded; the completion runs on the main run loop's clock after delay + duration.
#include <functional>
#include <optional>
#include <vector>

namespace ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct RecordedAnimation {
  double duration = 0;
  double delay = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  double startedAt = 0;  // clock time when it was started
};

void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {},
             AnimationCurve curve = AnimationCurve::EaseInOut);
void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = {});

// The animation whose changes are being applied right now (code that runs inside an
// animation, such as a row deselection, can tell).
std::optional<RecordedAnimation> currentAnimation();
// Every animation started since the last clear, in order.
const std::vector<RecordedAnimation>& recordedAnimations();
void clearRecordedAnimations();

}  // namespace ui
