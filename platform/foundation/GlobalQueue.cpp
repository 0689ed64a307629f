/*
 * Runs the global queue's blocks and timer sources: in the app on a one-at-a-time worker lane, on
 * a virtual clock as delayed tasks of the main run loop. A Source starts firing once it has been
 * both configured with setTimer and resumed, in either order. Each arming or cancel bumps a
 * generation counter, so firings already queued on the lane, which are not withdrawn, see a stale
 * generation and return. Virtual-mode firings are also cancelled on the run loop. Pending firings
 * hold a shared pointer to their source, keeping it alive while it runs.
 */
#include "platform/foundation/GlobalQueue.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workers.h"

namespace sys {

namespace {

// The queue's own lane of the workers: one block at a time, in due order.
Workers::Lane lane() {
  static const Workers::Lane l = Workers::shared().addLane(1);
  return l;
}

void schedule(double seconds, std::function<void()> block) {
  // The worker's stop token is not consulted, so a block that has started runs to its end.
  Workers::shared().after(lane(), seconds, [block = std::move(block)](std::stop_token) { block(); });
}

class Source : public TimerSource, public std::enable_shared_from_this<Source> {
 public:
  void setTimer(double startDelay, double interval, double leeway) override {
    (void)leeway;
    std::lock_guard<std::mutex> lock(mutex_);
    start_ = startDelay;
    interval_ = interval;
    configured_ = true;
    if (resumed_ && !cancelled_) armLocked();
  }

  void setEventHandler(std::function<void()> handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cancelled_) handler_ = std::make_shared<std::function<void()>>(std::move(handler));
  }

  void resume() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (resumed_ || cancelled_) return;
    resumed_ = true;
    if (configured_) armLocked();
  }

  // The handler is moved into a local so it is destroyed after mutex_ is released. A handler that
  // cancels its own source skips the wait, which would otherwise never end, since firing_ is
  // cleared only after the handler returns.
  void cancel() override {
    std::shared_ptr<std::function<void()>> released;
    RunLoop::TaskId task = 0;
    bool virtualMode = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cancelled_ = true;
      ++generation_;
      released.swap(handler_);
      task = virtualTask_;
      virtualTask_ = 0;
      virtualMode = virtual_;
      // A firing running on another thread finishes before cancel returns.
      if (firing_ && firingThread_ != std::this_thread::get_id()) cv_.wait(lock, [&] { return !firing_; });
    }
    if (virtualMode && task) RunLoop::main().cancel(task);
  }

  bool isCancelled() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
  }

 private:
  // Schedules the next firing for the current generation; older schedules lapse.
  void armLocked() {
    ++generation_;
    // The clock's mode is fixed at arming; fire and cancel then treat virtualTask_ according to
    // that mode.
    virtual_ = RunLoop::main().isVirtual();
    if (virtualTask_) {
      RunLoop::main().cancel(virtualTask_);
      virtualTask_ = 0;
    }
    scheduleLocked(start_, generation_);
  }

  void scheduleLocked(double delay, uint64_t generation) {
    auto self = shared_from_this();  // a running source stays alive until cancelled
    auto fireFn = [self, generation] { self->fire(generation); };
    if (virtual_) virtualTask_ = RunLoop::main().postDelayed(delay, fireFn);
    else schedule(delay, fireFn);
  }

  // The handler is copied under the lock and called without it, so it may call cancel or setTimer.
  // The next firing is scheduled only after the handler returns, so a slow handler stretches the
  // period: with interval 1 and a 0.3-second handler, firings fall about 1.3 seconds apart.
  void fire(uint64_t generation) {
    std::shared_ptr<std::function<void()>> handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (cancelled_ || generation != generation_) return;
      if (virtual_) virtualTask_ = 0;
      handler = handler_;
      firing_ = true;
      firingThread_ = std::this_thread::get_id();
    }
    if (handler && *handler) (*handler)();
    handler.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    firing_ = false;
    cv_.notify_all();
    if (!cancelled_ && generation == generation_ && interval_ > 0) scheduleLocked(interval_, generation);
  }

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::shared_ptr<std::function<void()>> handler_;
  double start_ = 0;
  double interval_ = 0;
  bool configured_ = false;
  bool resumed_ = false;
  bool cancelled_ = false;
  bool virtual_ = false;
  bool firing_ = false;
  std::thread::id firingThread_;
  uint64_t generation_ = 0;
  RunLoop::TaskId virtualTask_ = 0;
};

}  // namespace

GlobalQueue& GlobalQueue::shared() {
  static GlobalQueue queue;
  return queue;
}

void GlobalQueue::async(std::function<void()> block) { after(0, std::move(block)); }

void GlobalQueue::after(double seconds, std::function<void()> block) {
  if (RunLoop::main().isVirtual()) RunLoop::main().postDelayed(seconds, std::move(block));
  else schedule(seconds, std::move(block));
}

std::shared_ptr<TimerSource> GlobalQueue::makeTimerSource() { return std::make_shared<Source>(); }

void GlobalQueue::shutdown() { Workers::shared().cancel(lane()); }

bool GlobalQueue::hasWorkDueNow() { return !RunLoop::main().isVirtual() && Workers::shared().busyNow(lane()); }

}  // namespace sys
