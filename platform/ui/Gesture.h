#pragma once
// Gesture recognisers. Headless: the drivers fire them (TestApi.h); a fired recogniser runs
// its targets' actions in registration order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
enum class SwipeDirection : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Handler = std::function<void(GestureRecognizer&)>;

  GestureRecognizer() = default;
  GestureRecognizer(const std::string& action, Handler handler) { addTarget(nullptr, action, std::move(handler)); }
  virtual ~GestureRecognizer() = default;

  // One registration per target and action name; adding it again replaces the handler.
  void addTarget(const void* target, const std::string& action, Handler handler);
  void removeTarget(const void* target, const std::string& action);
  std::vector<std::string> actionNames() const;

  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool cancelsTouchesInView() const { return cancelsTouches_; }
  void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
  GestureState state() const { return state_; }
  // Where the gesture happened, in its view's coordinates.
  Point locationInView() const { return location_; }
  virtual std::string kind() const { return "Gesture"; }

  // Recognises the gesture at `location`: state Ended, then the actions run. Answers false
  // (and does nothing) when disabled or not attached to a view.
  bool fire(Point location = {});

 private:
  friend class View;
  struct Target {
    const void* target;
    std::string action;
    Handler handler;
  };
  std::weak_ptr<View> view_;
  bool enabled_ = true;
  bool cancelsTouches_ = true;
  GestureState state_ = GestureState::Possible;
  Point location_;
  std::vector<Target> targets_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int n) { taps_ = n; }
  int numberOfTouchesRequired() const { return touches_; }
  void setNumberOfTouchesRequired(int n) { touches_ = n; }
  std::string kind() const override { return "Tap"; }

 private:
  int taps_ = 1;
  int touches_ = 1;
};

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  // Default: right.
  SwipeDirection direction() const { return direction_; }
  void setDirection(SwipeDirection d) { direction_ = d; }
  bool acceptsDirection(SwipeDirection d) const {
    return (static_cast<unsigned>(direction_) & static_cast<unsigned>(d)) != 0;
  }
  std::string kind() const override { return "Swipe"; }

 private:
  SwipeDirection direction_ = SwipeDirection::Right;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  double minimumPressDuration() const { return duration_; }
  void setMinimumPressDuration(double d) { duration_ = d; }
  std::string kind() const override { return "LongPress"; }

 private:
  double duration_ = 0.5;
};

}  // namespace ui
