/*
 * Declares a Control holding a double value in [minimum, maximum], with optional per-state thumb
 * and track images and optional tint colors. Moving one bound past the other drags the other bound
 * along and re-clamps the value, so the range is never inverted. Image getters return the Normal
 * entry when the asked state has none.
 */
#pragma once
// Sliders. Setting the value from code sends nothing; slideTo (drivers) sends ValueChanged.
#include <map>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ui {

class Slider : public Control {
 public:
  Slider();
  explicit Slider(const Rect& frame);

  double value() const { return value_; }
  // Clamped to [minimumValue, maximumValue].
  void setValue(double v, bool animated = false);
  double minimumValue() const { return min_; }
  // Raises the maximum to v when it was lower, then re-clamps: range [0, 1] with value 0.5 and a
  // new minimum of 2 becomes [2, 2] with value 2.
  void setMinimumValue(double v);
  double maximumValue() const { return max_; }
  // Lowers the minimum to v when it was higher, then re-clamps the value into the new range.
  void setMaximumValue(double v);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }

  // Stores the image under that state; states never set read back the Normal image.
  void setThumbImage(const Image& image, ControlState state = ControlState::Normal) { thumbs_[state] = image; }
  Image thumbImage(ControlState state = ControlState::Normal) const;
  void setMinimumTrackImage(const Image& image, ControlState state = ControlState::Normal) {
    minTracks_[state] = image;
  }
  Image minimumTrackImage(ControlState state = ControlState::Normal) const;
  void setMaximumTrackImage(const Image& image, ControlState state = ControlState::Normal) {
    maxTracks_[state] = image;
  }
  Image maximumTrackImage(ControlState state = ControlState::Normal) const;
  // Empty until a color is set; no setter clears it again.
  std::optional<Color> minimumTrackTintColor() const { return minTint_; }
  void setMinimumTrackTintColor(const Color& c) { minTint_ = c; }
  std::optional<Color> maximumTrackTintColor() const { return maxTint_; }
  void setMaximumTrackTintColor(const Color& c) { maxTint_ = c; }
  std::optional<Color> thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(const Color& c) { thumbTint_ = c; }

  // A person drags the thumb to `v`: the value changes and ValueChanged is sent.
  void slideTo(double v);
  // Taps do nothing; slideTo is how a driver moves the value as a person would.
  void performTap() override {}
  void describeOutline(OutlineItem& item) const override;

 private:
  // Starts at 0, inside the default range [0, 1].
  double value_ = 0;
  double min_ = 0;
  double max_ = 1;
  bool continuous_ = true;
  std::map<ControlState, Image> thumbs_;
  std::map<ControlState, Image> minTracks_;
  std::map<ControlState, Image> maxTracks_;
  std::optional<Color> minTint_;
  std::optional<Color> maxTint_;
  std::optional<Color> thumbTint_;
};

}  // namespace ui
