#pragma once
// The default-priority global queue: delayed blocks and one-second timer sources that run off
// the main thread in the app. On a virtual clock (tests) they run on the main run loop in
// virtual time instead, so nothing waits on the wall clock; handlers must still hand UI work
// to the main queue with RunLoop::main().post.
#include <functional>
#include <memory>

namespace sys {

class TimerSource {
 public:
  virtual ~TimerSource() = default;
  // First firing `startDelay` seconds from now, then every `interval` seconds.
  virtual void setTimer(double startDelay, double interval, double leeway) = 0;
  virtual void setEventHandler(std::function<void()> handler) = 0;
  virtual void resume() = 0;
  // No firing starts after cancel returns; the handler is released.
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
};

class GlobalQueue {
 public:
  static GlobalQueue& shared();
  void async(std::function<void()> block);
  void after(double seconds, std::function<void()> block);
  std::shared_ptr<TimerSource> makeTimerSource();
  // Whether work of the queue runs now or is due to (a timer's first firing not yet handed
  // to the main queue); on a virtual clock the queue's work is the main loop's.
  bool hasWorkDueNow();
  // Drops pending work and waits for a block running now (tests); the app ends the queue with
  // the workers (Workers::shutdown).
  void shutdown();
};

}  // namespace sys
