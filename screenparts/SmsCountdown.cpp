/*
 * Runs the SMS-code countdown: run keeps a counter inside a handler on a global-queue timer and
 * posts each new value, and finally the finish, to the main run loop. start wraps run to drive a
 * button's title, colours and enabled state. The button is captured weakly, so once it is released
 * the timer keeps ticking but updates nothing.
 */
#include "screenparts/SmsCountdown.h"

#include <cstdio>

#include "platform/foundation/RunLoop.h"

namespace screenparts {

namespace {
const char* const kRestingTitle = "获取验证码";
const char* const kRestingImage = "下一步_默认";
}  // namespace

std::string SmsCountdown::countingTitle(long value) {
  char buf[64];
  // For 59 this gives the title ending in "(59)"; 64 bytes hold any long.
  std::snprintf(buf, sizeof buf, "重新获取(%ld)", value);
  return buf;
}

std::shared_ptr<sys::TimerSource> SmsCountdown::run(long seconds, std::function<void(long)> update,
                                                    std::function<void()> finished, std::shared_ptr<void> holder) {
  auto timer = sys::GlobalQueue::shared().makeTimerSource();
  // Weak, so the handler stored inside the timer does not hold its own timer.
  std::weak_ptr<sys::TimerSource> weakTimer = timer;
  // The handler (and with it the counter) lives on the timer's queue until cancel.
  struct State {
    long counter;
    std::shared_ptr<void> holder;
  };
  auto state = std::make_shared<State>(State{seconds, std::move(holder)});
  timer->setTimer(0, 1.0, 0);
  timer->setEventHandler([state, weakTimer, update = std::move(update), finished = std::move(finished)] {
    // With seconds = 60, ticks post 59 down to 0 over the first 60 ticks, and the tick at 60 s
    // finds 0 and finishes. A start of 0 or less finishes on the first tick.
    if (state->counter <= 0) {
      // Hand the holder to the main queue so the screen is released there.
      auto keep = std::move(state->holder);
      // Cancel stops later ticks; if the timer is already gone, only finished is posted.
      if (auto t = weakTimer.lock()) t->cancel();
      sys::RunLoop::main().post([finished, keep = std::move(keep)] {
        if (finished) finished();
      });
      return;
    }
    // The value is copied into the posted task, so the main queue never reads the counter the
    // timer's queue writes.
    long value = --state->counter;
    sys::RunLoop::main().post([update, value] {
      if (update) update(value);
    });
  });
  timer->resume();
  return timer;
}

std::shared_ptr<sys::TimerSource> SmsCountdown::start(const std::shared_ptr<ui::Button>& button,
                                                      std::shared_ptr<void> holder) {
  // Disabled before the first tick so a second tap cannot start a second countdown.
  button->setEnabled(false);
  button->setBackgroundColor(ui::Color::grey());
  button->setTitle(" ");
  std::weak_ptr<ui::Button> weak = button;
  return run(
      kSeconds,
      [weak](long value) {
        if (auto b = weak.lock()) {
          b->setTitle(countingTitle(value));
          b->setTitleColor(ui::Color::white());
        }
      },
      [weak] {
        if (auto b = weak.lock()) {
          b->setTitle(kRestingTitle);
          b->setTitleColor(ui::Color::white());
          b->setEnabled(true);
          b->setBackgroundImage(ui::Image::named(kRestingImage));
        }
      },
      std::move(holder));
}

void SmsCountdown::setResting(ui::Button& button) {
  button.setEnabled(true);
  button.setUserInteractionEnabled(true);
  button.setTitle(kRestingTitle);
  button.setTitleColor(ui::Color::white());
  button.setBackgroundImage(ui::Image::named(kRestingImage));
}

}  // namespace screenparts
