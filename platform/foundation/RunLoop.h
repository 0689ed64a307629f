#pragma once
// The main thread's run loop: the main queue, delayed blocks and timers, all on one clock.
//
// In the app it runs on the real clock and sleeps until the next due item, a post from another
// thread or a ready descriptor of one of its sources (the HTTP transfers' sockets). In tests the
// clock is virtual: advance() moves time and fires what falls due in time order; runUntilIdle()
// runs what is ready and waits (on the wall clock, bounded) for outside work such as HTTP
// transfers to post their completions, handling its sources meanwhile.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/WakeSignal.h"

struct pollfd;

namespace sys {

// Default-mode items do not run while the user drags or a scroll view decelerates
// (tracking); common-mode items always run.
enum class RunLoopMode { Default, Common };

class RunLoop;

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  static constexpr double distantPast = -1.0e12;
  static constexpr double distantFuture = 1.0e12;

  double fireDate() const { return fireDate_; }
  // Moves the next firing; distantPast fires at the next turn of the loop, distantFuture pauses.
  void setFireDate(double t);
  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  bool isValid() const { return valid_; }
  void invalidate();
  // Runs the handler now, outside the schedule (a repeating timer keeps its fire date).
  void fire();

 private:
  friend class RunLoop;
  Timer(RunLoop* loop, double interval, bool repeats, RunLoopMode mode, std::function<void(Timer&)> fn)
      : loop_(loop), interval_(interval), repeats_(repeats), mode_(mode), fn_(std::move(fn)) {}
  RunLoop* loop_;
  double interval_;
  bool repeats_;
  RunLoopMode mode_;
  std::function<void(Timer&)> fn_;
  double fireDate_ = 0;
  bool valid_ = true;
  uint64_t seq_ = 0;
};

// Descriptors the loop also waits on while it sleeps, and what to do when they turn ready. Both
// calls come on the thread that runs the loop.
class RunLoopSource {
 public:
  virtual ~RunLoopSource() = default;
  // Appends descriptors to wait on; may shorten the wait (seconds).
  virtual void addWaits(std::vector<pollfd>& fds, double& seconds) = 0;
  // After the wait: the descriptors it appended, with what turned ready.
  virtual void handleWaits(const pollfd* fds, size_t count) = 0;
};

class RunLoop {
 public:
  using Task = std::function<void()>;
  using TaskId = uint64_t;

  // The process-wide main run loop.
  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Drops every pending task and timer and switches to the given clock (tests start fresh).
  void reset(std::shared_ptr<Clock> clock);
  Clock& clock() const { return *clock_; }
  std::shared_ptr<Clock> clockPtr() const { return clock_; }
  double now() const { return clock_->now(); }
  bool isVirtual() const { return clock_->isVirtual(); }

  // Main queue: safe to call from any thread.
  void post(Task task);
  // Runs the task `seconds` from now on the main thread. Safe from any thread.
  TaskId postDelayed(double seconds, Task task, RunLoopMode mode = RunLoopMode::Common);
  // The same for work that changes nothing anyone waits for (a toast's fading): the next
  // one-shot due time leaves it out.
  TaskId postDelayedAside(double seconds, Task task);
  void cancel(TaskId id);

  // Main-thread timers. The run loop keeps a timer (and its handler) until it is invalidated
  // or, for a one-shot timer, until it has fired.
  std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn,
                                       RunLoopMode mode = RunLoopMode::Default);

  // While tracking, default-mode items wait.
  void setTracking(bool tracking);
  bool isTracking() const { return tracking_; }

  // Outside work in flight (HTTP transfers); runUntilIdle waits for it.
  void beginExternalWork();
  void endExternalWork();
  // Posts the completion of outside work and ends that work, under one lock and one wake-up.
  void postEndingExternalWork(Task task);
  int externalWork() const;

  // Sources stay until removed; add and remove them on the loop's thread.
  void addSource(RunLoopSource* source);
  void removeSource(RunLoopSource* source);

  // Runs the loop on the real clock until quit().
  void run();
  void quit();

  // Tests: runs everything ready now (tasks posted by ready tasks included), without moving
  // time; waits up to `wallSeconds` of wall time for outside work to post its completion.
  // Returns false when outside work was still running at the cap.
  bool runUntilIdle(double wallSeconds = 10.0);
  // Tests: like runUntilIdle, but until `done` holds (checked between tasks, on this thread),
  // even while other outside work stays in flight. Returns false when it still did not hold at
  // the cap of `wallSeconds`.
  bool runUntil(const std::function<bool()>& done, double wallSeconds = 10.0);
  // Tests: moves the virtual clock forward by `seconds`, firing due items in time order.
  void advance(double seconds);
  // Runs ready tasks and due items once; returns whether anything ran.
  bool runReady();
  // Time of the next item that could run (timers in default mode count even while tracking).
  double nextDueTime() const;
  bool hasPendingWork() const;
  // Time of the next one-shot item: a posted task (now), a delayed task or a one-shot timer.
  // Repeating timers are left out; infinity when there is none.
  double nextOneShotDueTime() const;

 private:
  friend class Timer;
  struct Delayed {
    double due;
    uint64_t seq;
    RunLoopMode mode;
    Task task;
    bool aside = false;
  };
  TaskId addDelayed(double seconds, Task task, RunLoopMode mode, bool aside);
  bool runOneDue(double limit);
  void rescheduleTimer(Timer* t);
  void wake();
  // Sleeps up to `seconds` (infinity: until woken) unless `ready` (called under mutex_) already
  // holds; the sources' descriptors end the sleep too, and are handled before it returns (each
  // source hears of every wait it was asked about, slept or not).
  template <class Ready>
  void sleep(double seconds, Ready ready);

  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  WakeSignal wakeSignal_;
  std::atomic<bool> sleeping_{false};
  std::vector<RunLoopSource*> sources_;
  std::deque<Task> posted_;
  std::map<TaskId, Delayed> delayed_;
  std::set<std::shared_ptr<Timer>> timers_;
  uint64_t nextId_ = 1;
  uint64_t seq_ = 1;
  bool tracking_ = false;
  bool quit_ = false;
  int external_ = 0;
};

}  // namespace sys
