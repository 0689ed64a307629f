#pragma once
// An image carousel of the home page: a horizontally paged scroll view that always holds three
// slots (previous, current, next), advances on a repeating main-run-loop timer, can be swiped
// either way and wraps at both ends. The home page owns two (top and middle) and runs their
// operations from its own.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace catalogue {

class HomeCarousel {
 public:
  struct Settings {
    int tag;                  // 10001 top, 10002 middle
    double interval;          // seconds between ticks
    double slideDuration;     // the animation of a tick
    std::string tapAction;    // "tapClick:" / "middleTapClick:"
    std::string tapLogLabel;  // "Top :" / "milld :"
  };

  static constexpr const char* kPlaceholderImage = "Vintrellogo-2";
  static constexpr int kPlaceholderCount = 5;
  // A rest on the middle slot puts the next tick off by this much (both carousels).
  static constexpr double kPutOffSeconds = 3.0;

  explicit HomeCarousel(Settings settings) : settings_(std::move(settings)) {}

  // Set-up: content three screens wide on the middle slot, five placeholders, index 0, the
  // repeating timer running `tick`, a tap recogniser running `tap`.
  void setUp(const std::shared_ptr<ui::ScrollView>& scrollView, const std::shared_ptr<ui::ScrollViewDelegate>& delegate,
             std::function<void()> tick, std::function<void(ui::GestureRecognizer&)> tap);
  // Placement: the current image in the middle slot, its neighbours on either side.
  void place();
  // The timer's tick: slide to the next slot (animated) and change page at once.
  void tick();
  // The scroll view came to rest: next image (slot 2), previous (slot 0), or none (slot 1).
  void pageChanged();
  // New images from picture addresses; shown from the next placement. An empty list changes nothing.
  void replaceImages(const std::vector<std::string>& urls);
  void pause();
  void resume();
  // The tap's log line with the current index.
  void logTap() const;

  const Settings& settings() const { return settings_; }
  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
  const std::vector<std::shared_ptr<ui::ImageView>>& imageArray() const { return imageArray_; }
  int currentIndex() const { return currentIndex_; }
  const std::shared_ptr<sys::Timer>& moveTimer() const { return moveTimer_; }
  bool isTimerUp() const { return isTimerUp_; }
  // The image index each slot (previous, current, next) shows since the last placement; -1 before.
  const std::array<int, 3>& slotIndexes() const { return slotIndexes_; }
  // The picture address of image i ("" for a placeholder).
  const std::string& imageURL(int i) const;

 private:
  double slotWidth() const;
  double slotHeight() const;
  std::shared_ptr<ui::ImageView> newImageView(const std::string& url) const;

  Settings settings_;
  std::weak_ptr<ui::ScrollView> scrollView_;
  std::vector<std::shared_ptr<ui::ImageView>> imageArray_;
  std::vector<std::string> urls_;
  int currentIndex_ = 0;
  std::shared_ptr<sys::Timer> moveTimer_;
  bool isTimerUp_ = false;
  std::array<int, 3> slotIndexes_{-1, -1, -1};
};

}  // namespace catalogue
