/*
 * Applies each animation's changes at once while recording it, and schedules its completion on the
 * main run loop after delay plus duration, always reporting finished.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
std::vector<RecordedAnimation>& recorded() {
  static std::vector<RecordedAnimation> r;
  return r;
}
std::vector<RecordedAnimation>& running() {
  static std::vector<RecordedAnimation> r;
  return r;
}
}  // namespace

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion,
             AnimationCurve curve) {
  // The short form starts with no delay.
  animate(duration, 0, curve, changes, std::move(completion));
}

void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             std::function<void(bool)> completion) {
  auto& loop = sys::RunLoop::main();
  RecordedAnimation a{duration, delay, curve, loop.now()};
  recorded().push_back(a);
  // running() is a stack: an animate nested inside changes becomes the current one, and each entry
  // is popped once its changes return.
  running().push_back(a);
  if (changes) changes();
  running().pop_back();
  if (completion) loop.postDelayed(delay + duration, [completion = std::move(completion)] { completion(true); });
}

std::optional<RecordedAnimation> currentAnimation() {
  if (running().empty()) return std::nullopt;
  return running().back();
}

const std::vector<RecordedAnimation>& recordedAnimations() { return recorded(); }

void clearRecordedAnimations() { recorded().clear(); }

}  // namespace ui
