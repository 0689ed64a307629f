#pragma once
// When the terminal prints the screen after a command: as soon as the app is idle, that is no
// back-end call in flight and no one-shot work (press debounce, animation, scroll settling,
// overlay hiding) due within half a second. Repeating timers (carousels, countdowns) do not
// count; pictures and web pages still loading hold the screen only briefly.
#include <optional>

namespace ui {
class Window;
}

namespace app {

struct SettleTimes {
  static constexpr double kIdleHorizon = 0.5;  // one-shot work due sooner holds the screen
  // Idle must last this long: work handed over from other threads (a countdown's first tick)
  // reaches the main queue within it.
  static constexpr double kConfirm = 0.015;
  static constexpr double kPictureGrace = 0.3;  // longest wait for pictures and web pages once idle
  static constexpr double kPoll = 0.002;        // how soon to look again while something is out
  static constexpr double kCap = 30.0;          // a screen is printed at the latest this long after
};

// What the app is doing when the terminal looks.
struct AppActivity {
  int calls = 0;           // back-end calls in flight
  int outsideWork = 0;     // all outside work in flight: the calls, the picture and web page loads
  double nextOneShot = 0;  // due time of the next one-shot item (infinity: none)
};

// What the app on `window` is doing now: a web page loading is outside work like a picture,
// not a back-end call.
AppActivity currentActivity(const ui::Window* window);

class Settle {
 public:
  // Starts waiting at `now`; the screen is printed no sooner than `minimumWait` seconds later.
  void start(double now, double minimumWait);
  // Nothing when the screen is to be printed now; otherwise how many seconds to wait before
  // looking again.
  std::optional<double> look(double now, const AppActivity& activity);
  // Whether a look since the start saw a back-end call or other outside work in flight.
  bool sawWork() const { return sawWork_; }

 private:
  double readyAt_ = 0;
  double deadline_ = 0;
  double idleSince_ = -1;  // when the app was first seen idle; -1 while busy
  bool sawWork_ = false;
};

}  // namespace app
