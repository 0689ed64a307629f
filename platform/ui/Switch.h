/*
 * Declares a Control with a boolean on state and two tint colors. setOn changes the state without
 * sending any event and ignores animated, while performTap flips it and sends ValueChanged.
 */
#pragma once
// On/off switches. A tap flips the value and sends ValueChanged.
#include "platform/ui/Control.h"

namespace ui {

class Switch : public Control {
 public:
  Switch();
  explicit Switch(const Rect& frame);

  bool isOn() const { return on_; }
  // Sends no event; only performTap notifies targets.
  void setOn(bool on, bool animated = false) {
    on_ = on;
    (void)animated;
  }
  const Color& onTintColor() const { return onTint_; }
  void setOnTintColor(const Color& c) { onTint_ = c; }
  const Color& thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(const Color& c) { thumbTint_ = c; }

  void performTap() override;
  void describeOutline(OutlineItem& item) const override;

 private:
  bool on_ = false;
  Color onTint_ = Color::fromRGB255(76, 217, 100);
  Color thumbTint_ = Color::white();
};

}  // namespace ui
