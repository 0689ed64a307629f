#pragma once
// Controls: enabled/selected/highlighted state and target-action for control events.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum class ControlState : unsigned {
  Normal = 0,
  Highlighted = 1 << 0,
  Disabled = 1 << 1,
  Selected = 1 << 2,
};
inline ControlState operator|(ControlState a, ControlState b) {
  return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class ControlEvent : unsigned {
  TouchDown = 1 << 0,
  TouchDownRepeat = 1 << 1,
  TouchDragInside = 1 << 2,
  TouchDragOutside = 1 << 3,
  TouchUpInside = 1 << 6,
  TouchUpOutside = 1 << 7,
  TouchCancel = 1 << 8,
  ValueChanged = 1 << 12,
  EditingDidBegin = 1 << 16,
  EditingChanged = 1 << 17,
  EditingDidEnd = 1 << 18,
  EditingDidEndOnExit = 1 << 19,
  AllTouchEvents = 0x0FFF,
  AllEditingEvents = 0x000F0000,
  AllEvents = 0xFFFFFFFF,
};
inline ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool hasEvent(ControlEvent set, ControlEvent e) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
 public:
  using ActionHandler = std::function<void(Control& sender)>;

  using View::View;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e) { enabled_ = e; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s) { selected_ = s; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h) { highlighted_ = h; }
  // Normal, or the combination of disabled/selected/highlighted that applies.
  ControlState state() const;

  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; }
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; }

  // Registers `handler` as `target`'s action `action` ("login:") for the events. The control
  // keeps one registration per target and action name: adding the same pair again replaces the
  // handler and adds the events. The target is compared by identity only (null is allowed).
  void addTarget(const void* target, const std::string& action, ActionHandler handler, ControlEvent events);
  void addTarget(const std::string& action, ActionHandler handler, ControlEvent events) {
    addTarget(nullptr, action, std::move(handler), events);
  }
  // Removes the events from the pair's registration (empty action: every action of the target).
  void removeTarget(const void* target, const std::string& action, ControlEvent events = ControlEvent::AllEvents);
  // Action names registered for any of the events, in registration order.
  std::vector<std::string> actionsForEvents(ControlEvent events = ControlEvent::AllEvents) const;
  size_t targetCount() const { return targets_.size(); }
  // Runs the handlers registered for any of the events, in registration order.
  void sendActionsForControlEvents(ControlEvent events);

  bool acceptsTouches() const override;
  // A tap: touch down, then touch up inside.
  void performTap() override;
  void describeOutline(OutlineItem& item) const override;

 private:
  struct Target {
    const void* target;
    std::string action;
    ActionHandler handler;
    unsigned events;
  };
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
  std::vector<Target> targets_;
};

}  // namespace ui
