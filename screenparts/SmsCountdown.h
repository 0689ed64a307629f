#pragma once
// The 60-second SMS-code countdown shared by the login, registration, password-reset and
// bound-phone screens. A one-second timer source on the global queue owns the counter: each tick
// tests and decrements it there and posts the value to show to the main queue.
#include <functional>
#include <memory>

#include "platform/foundation/GlobalQueue.h"
#include "platform/ui/Button.h"

namespace screenparts {

class SmsCountdown {
 public:
  static constexpr long kSeconds = 60;

  // Counts down from `seconds`: the first tick fires at once, then one a second. A tick with the
  // counter above 0 decrements it and posts update(value); the tick that finds it at 0 cancels
  // the timer and posts finished(). `holder` (the screen) is kept until the timer is cancelled and
  // released on the main queue.
  static std::shared_ptr<sys::TimerSource> run(long seconds, std::function<void(long)> update,
                                               std::function<void()> finished, std::shared_ptr<void> holder);

  // getIdentifyingCodeBtnClick: disables the button, grey background, title " "; then
  // "重新获取(%ld)" in white each second (59 at once, down to 0), and after 60 s the title
  // "获取验证码" in white, enabled, background image "下一步_默认". Leaving the screen does not stop it.
  static std::shared_ptr<sys::TimerSource> start(const std::shared_ptr<ui::Button>& button,
                                                 std::shared_ptr<void> holder);

  // The button's resting state: enabled and taking touches, "获取验证码" in white, background
  // image "下一步_默认".
  static void setResting(ui::Button& button);

  static std::string countingTitle(long value);
};

}  // namespace screenparts
