/*
 * Keeps a slider's value inside its range whenever the value or either bound changes, and looks up
 * per-state images with a fallback to the Normal state. Only slideTo sends ValueChanged; setValue
 * and the bound setters change the value silently.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Outline.h"

namespace ui {

Slider::Slider() = default;

Slider::Slider(const Rect& frame) : Control(frame) {}

// The upper clamp bound is max(min_, max_), so std::clamp never gets hi below lo; e.g. range [0,
// 1] with v = 1.5 gives 1.
void Slider::setValue(double v, bool) { value_ = std::clamp(v, min_, std::max(min_, max_)); }

void Slider::setMinimumValue(double v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  setValue(value_);
}

void Slider::setMaximumValue(double v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
}

namespace {
// An unset state falls back to the Normal image, then to an empty Image when neither is set.
Image stateImage(const std::map<ControlState, Image>& m, ControlState s) {
  auto it = m.find(s);
  if (it == m.end()) it = m.find(ControlState::Normal);
  return it == m.end() ? Image() : it->second;
}
}  // namespace

Image Slider::thumbImage(ControlState state) const { return stateImage(thumbs_, state); }
Image Slider::minimumTrackImage(ControlState state) const { return stateImage(minTracks_, state); }
Image Slider::maximumTrackImage(ControlState state) const { return stateImage(maxTracks_, state); }

void Slider::slideTo(double v) {
  // Keeps the slider alive while its actions run, in case a target releases it.
  auto keep = weak_from_this().lock();
  setValue(v);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::describeOutline(OutlineItem& item) const {
  Control::describeOutline(item);
  item.kind = "Slider";
  item.details.push_back("value=" + numberText(value_));
}

}  // namespace ui
