/*
 * Keeps posted tasks in arrival order, and delayed tasks and timers by due time with a sequence
 * number breaking ties. All of them change under mutex_ and run with it released. runReady drains
 * one batch of posted tasks, then every item due by now. run, runUntilIdle and runUntil repeat it
 * and sleep in ppoll on the wake signal and the sources' descriptors between turns. advance
 * instead moves the virtual clock to each due item in turn. A post writes the wake signal only
 * while the loop sleeps.
 */
#include "platform/foundation/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace sys {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

// A new sequence number puts the timer behind items already due at the same time.
void Timer::setFireDate(double t) {
  fireDate_ = t;
  if (loop_) {
    seq_ = loop_->seq_++;
    loop_->wake();
  }
}

// self keeps the timer alive while the loop's set, which may hold the last reference, erases it.
void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  if (loop_) {
    auto self = shared_from_this();
    std::lock_guard<std::mutex> lock(loop_->mutex_);
    loop_->timers_.erase(self);
  }
}

// The handler is copied and the timer kept alive, so the call survives the handler invalidating
// the timer or resetting the loop.
void Timer::fire() {
  if (!valid_) return;
  auto keep = shared_from_this();
  auto fn = fn_;
  fn(*this);
  if (!repeats_) invalidate();
}

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()) {}

RunLoop::~RunLoop() = default;

// Timers are marked invalid so handles kept elsewhere report it and their fire does nothing.
void RunLoop::reset(std::shared_ptr<Clock> clock) {
  std::set<std::shared_ptr<Timer>> timers;
  std::deque<Task> posted;
  std::map<TaskId, Delayed> delayed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    timers.swap(timers_);
    posted.swap(posted_);
    delayed.swap(delayed_);
    clock_ = std::move(clock);
    tracking_ = false;
    quit_ = false;
  }
  for (auto& t : timers) t->valid_ = false;
  // The dropped tasks and timers are released here, outside the lock.
}

// Only a sleeping loop needs the write: `sleeping_` is set under mutex_ after the loop found
// nothing to do, and every change a wake announces is made under mutex_ before it.
void RunLoop::wake() {
  if (sleeping_.load()) wakeSignal_.signal();
}

void RunLoop::addSource(RunLoopSource* source) {
  std::lock_guard<std::mutex> lock(mutex_);
  sources_.push_back(source);
}

void RunLoop::removeSource(RunLoopSource* source) {
  std::lock_guard<std::mutex> lock(mutex_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

template <class Ready>
void RunLoop::sleep(double seconds, Ready ready) {
  // Slot 0 is the wake signal and each source's descriptors follow it; firsts records where each
  // source starts. With two descriptors from source A and one from B, firsts is {1, 3}: A is
  // handed fds[1..2] and B fds[3].
  std::vector<pollfd> fds{{wakeSignal_.fd(), POLLIN, 0}};
  std::vector<RunLoopSource*> sources;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sources = sources_;
  }
  std::vector<size_t> firsts;
  for (auto* source : sources) {
    firsts.push_back(fds.size());
    source->addWaits(fds, seconds);
  }
  bool wait;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // ready is checked and sleeping_ set under one lock. A poster changes state under mutex_
    // before calling wake, so the change is either seen here or the poster finds sleeping_ true
    // and writes the signal.
    wait = !ready();
    if (wait) sleeping_.store(true);
  }
  int got = 0;
  if (wait) {
    // A long wait is cut at an hour and the caller looks again: only "until woken" sleeps on.
    timespec limit{};
    bool forever = std::isinf(seconds);
    if (!forever) {
      double s = std::clamp(seconds, 0.0, 3600.0);
      limit.tv_sec = static_cast<time_t>(s);
      limit.tv_nsec = static_cast<long>((s - std::floor(s)) * 1e9);
    }
    got = ::ppoll(fds.data(), fds.size(), forever ? nullptr : &limit, nullptr);
    sleeping_.store(false);
  }
  // After a timeout or an error, revents are cleared so sources do not act on stale values.
  if (got <= 0)
    for (auto& f : fds) f.revents = 0;
  if (fds[0].revents) wakeSignal_.drain();
  for (size_t i = 0; i < sources.size(); ++i) {
    size_t end = i + 1 < sources.size() ? firsts[i + 1] : fds.size();
    sources[i]->handleWaits(fds.data() + firsts[i], end - firsts[i]);
  }
}

void RunLoop::post(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(task));
  }
  wake();
}

RunLoop::TaskId RunLoop::postDelayed(double seconds, Task task, RunLoopMode mode) {
  return addDelayed(seconds, std::move(task), mode, false);
}

RunLoop::TaskId RunLoop::addDelayed(double seconds, Task task, RunLoopMode mode, bool aside) {
  TaskId id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    // A negative delay is due now; the sequence number keeps equal due times in posting order.
    delayed_.emplace(id, Delayed{clock_->now() + (seconds > 0 ? seconds : 0), seq_++, mode, std::move(task), aside});
  }
  wake();
  return id;
}

RunLoop::TaskId RunLoop::postDelayedAside(double seconds, Task task) {
  return addDelayed(seconds, std::move(task), RunLoopMode::Common, true);
}

void RunLoop::cancel(TaskId id) {
  Task dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = delayed_.find(id);
  if (it != delayed_.end()) {
    dropped = std::move(it->second.task);
    delayed_.erase(it);
  }
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn,
                                              RunLoopMode mode) {
  std::shared_ptr<Timer> t(new Timer(this, interval, repeats, mode, std::move(fn)));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    t->fireDate_ = clock_->now() + interval;
    t->seq_ = seq_++;
    timers_.insert(t);
  }
  wake();
  return t;
}

void RunLoop::setTracking(bool tracking) {
  tracking_ = tracking;
  wake();
}

void RunLoop::beginExternalWork() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++external_;
}

void RunLoop::endExternalWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --external_;
  }
  wake();
}

// Done under one lock so runUntilIdle cannot see the work end before its completion is posted and
// return early.
void RunLoop::postEndingExternalWork(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(task));
    --external_;
  }
  wake();
}

int RunLoop::externalWork() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return external_;
}

double RunLoop::nextDueTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  double next = kNever;
  for (auto& [id, d] : delayed_)
    if (d.due < next) next = d.due;
  for (auto& t : timers_)
    if (t->fireDate_ < next) next = t->fireDate_;
  return next;
}

double RunLoop::nextOneShotDueTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!posted_.empty()) return clock_->now();
  double next = kNever;
  for (auto& [id, d] : delayed_)
    if (!d.aside && d.due < next) next = d.due;
  for (auto& t : timers_)
    if (!t->repeats_ && t->fireDate_ < next) next = t->fireDate_;
  return next;
}

bool RunLoop::hasPendingWork() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !posted_.empty() || !delayed_.empty() || !timers_.empty() || external_ > 0;
}

// Fires the earliest item due at or before `limit`; on a virtual clock, time first moves to it.
bool RunLoop::runOneDue(double limit) {
  std::shared_ptr<Timer> timer;
  Task task;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    double bestDue = kNever;
    uint64_t bestSeq = 0;
    TaskId bestTask = 0;
    // Default-mode items are passed over while tracking. Ties on due time go to the lower sequence
    // number: a task and a timer both due at 5, with sequences 7 and 3, run the timer first.
    for (auto& [id, d] : delayed_) {
      if (tracking_ && d.mode == RunLoopMode::Default) continue;
      if (d.due <= limit && (d.due < bestDue || (d.due == bestDue && d.seq < bestSeq))) {
        bestDue = d.due;
        bestSeq = d.seq;
        bestTask = id;
      }
    }
    for (auto& t : timers_) {
      if (tracking_ && t->mode_ == RunLoopMode::Default) continue;
      if (t->fireDate_ <= limit && (t->fireDate_ < bestDue || (t->fireDate_ == bestDue && t->seq_ < bestSeq))) {
        bestDue = t->fireDate_;
        bestSeq = t->seq_;
        bestTask = 0;
        timer = t;
      }
    }
    if (bestDue == kNever) return false;
    // On a virtual clock, time jumps to the chosen item's due time before it runs.
    if (clock_->isVirtual() && bestDue > clock_->now()) static_cast<VirtualClock&>(*clock_).set(bestDue);
    if (!timer || bestTask != 0) {
      timer.reset();
      auto it = delayed_.find(bestTask);
      task = std::move(it->second.task);
      delayed_.erase(it);
    } else {
      double now = clock_->now();
      if (timer->repeats_) {
        // A repeating timer is rescheduled before its handler runs, so a setFireDate or invalidate
        // from the handler wins. Missed firings are skipped rather than run in a burst: due 10,
        // interval 1, now 13.5 gives 11, which has passed, so the next firing is 14.5.
        double next = timer->fireDate_ + timer->interval_;
        if (next <= now) next = now + timer->interval_;
        timer->fireDate_ = next;
        timer->seq_ = seq_++;
      } else {
        timer->valid_ = false;
        timers_.erase(timer);
      }
    }
  }
  if (timer) {
    auto fn = timer->fn_;
    if (fn) fn(*timer);
  } else if (task) {
    task();
  }
  return true;
}

// The posted batch is swapped out, so tasks it posts wait for the next call. Then due items run
// one at a time until none is due by the current time.
bool RunLoop::runReady() {
  bool ran = false;
  std::deque<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(posted_);
  }
  for (auto& t : batch) {
    ran = true;
    if (t) t();
  }
  batch.clear();
  while (runOneDue(clock_->now())) ran = true;
  return ran;
}

// Idle means no posted task and no outside work counted in external_. The wall-clock deadline
// bounds only the waits between turns, not the tasks themselves.
bool RunLoop::runUntilIdle(double wallSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  for (;;) {
    while (runReady()) {
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!posted_.empty()) continue;
      // Below zero: a test's stand-in server counted a held request out of the work in flight and
      // its client then gave up on it too; nothing is left to wait for.
      if (external_ <= 0) return true;
    }
    double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    sleep(left, [&] { return !posted_.empty() || external_ <= 0; });
  }
}

bool RunLoop::runUntil(const std::function<bool()>& done, double wallSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  for (;;) {
    if (done()) return true;
    if (runReady()) continue;
    double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    sleep(left, [&] { return !posted_.empty(); });
  }
}

// Starting from 100, advance(5) with items due at 102 and 104 sets the clock to 102 and runs that
// item and the ready tasks. It then does the same at 104 and ends with the clock at 105.
void RunLoop::advance(double seconds) {
  double target = clock_->now() + seconds;
  for (;;) {
    while (runReady()) {
    }
    if (!runOneDue(target)) break;
  }
  if (clock_->isVirtual() && clock_->now() < target) static_cast<VirtualClock&>(*clock_).set(target);
  while (runReady()) {
  }
}

void RunLoop::run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = false;
  }
  for (;;) {
    while (runReady()) {
    }
    double next = nextDueTime();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) return;
      if (!posted_.empty()) continue;
    }
    double wait = kNever;
    if (next != kNever) {
      // A due item that did not run waits for tracking to end: poll briefly.
      wait = next - clock_->now();
      if (wait <= 0) wait = 0.005;
    }
    sleep(wait, [&] { return quit_ || !posted_.empty(); });
  }
}

void RunLoop::quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake();
}

}  // namespace sys
