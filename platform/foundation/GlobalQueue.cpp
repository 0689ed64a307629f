#include "platform/foundation/GlobalQueue.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace sys {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

SteadyTime steadyAfter(double seconds) {
  if (seconds < 0) seconds = 0;
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The worker thread of the real-clock queue: blocks ordered by due time, then submission.
class Worker {
 public:
  Worker() { RunLoop::main(); }  // the main loop must outlive the worker, which posts to it
  ~Worker() { shutdown(); }

  void schedule(double seconds, std::function<void()> block) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { loop(); });
      }
      items_.emplace(Key{steadyAfter(seconds), seq_++}, std::move(block));
    }
    cv_.notify_all();
  }

  // Whether a block is running or due to run now.
  bool busyNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ || (!items_.empty() && items_.begin()->first.due <= std::chrono::steady_clock::now());
  }

  void shutdown() {
    std::multimap<Key, std::function<void()>> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) thread_.detach();
    dropped.swap(items_);
  }

 private:
  struct Key {
    SteadyTime due;
    uint64_t seq;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (items_.empty()) {
        cv_.wait(lock);
        continue;
      }
      auto first = items_.begin();
      if (first->first.due > std::chrono::steady_clock::now()) {
        cv_.wait_until(lock, first->first.due);
        continue;
      }
      auto block = std::move(first->second);
      items_.erase(first);
      running_ = true;
      lock.unlock();
      block();
      block = nullptr;
      lock.lock();
      running_ = false;
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::multimap<Key, std::function<void()>> items_;
  std::thread thread_;
  uint64_t seq_ = 0;
  bool stop_ = false;
  bool running_ = false;
};

Worker& worker() {
  static Worker w;
  return w;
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
    else worker().schedule(delay, fireFn);
  }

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
  else worker().schedule(seconds, std::move(block));
}

std::shared_ptr<TimerSource> GlobalQueue::makeTimerSource() { return std::make_shared<Source>(); }

void GlobalQueue::shutdown() { worker().shutdown(); }

bool GlobalQueue::hasWorkDueNow() { return !RunLoop::main().isVirtual() && worker().busyNow(); }

}  // namespace sys
