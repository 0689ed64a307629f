/*
 * Runs background jobs on a pool of std::jthreads that grows on demand, up to the sum of all lane
 * caps. One mutex guards the shared State: pending items ordered by due time and then submission,
 * a running count per lane, and the thread list. Each worker loops in run(), takes the earliest
 * due item whose lane has room, runs it unlocked, then notifies all waiters. after() and cancel()
 * add and remove items under the same lock. A lane must come from addLane() before jobs name it,
 * and shutdown() closes the pool until reopen().
 */
#include "platform/foundation/Workers.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace sys {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// Negative delays count as 0; the double seconds are converted to the clock's own tick.
SteadyTime steadyAfter(double seconds) {
  if (seconds < 0) seconds = 0;
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

struct Workers::State {
  struct Key {
    SteadyTime due;
    uint64_t seq;
    // seq breaks ties, so jobs due at the same moment run in submission order.
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };
  struct Item {
    Lane lane;
    Job job;
  };
  struct LaneState {
    int maxThreads = 1;
    int running = 0;
  };

  std::mutex mutex;
  std::condition_variable cv;
  std::multimap<Key, Item> items;  // by due time, then submission
  std::vector<LaneState> lanes;
  std::vector<std::jthread> threads;
  std::stop_source stop;
  uint64_t seq = 0;
  int idle = 0;
  int capacity = 0;  // the lanes' caps together: the most threads ever needed at once
  bool closed = false;

  // Under mutex: the first item whose lane has room, if it is due; else when to look again.
  std::multimap<Key, Item>::iterator next(SteadyTime now, SteadyTime& wakeAt) {
    wakeAt = SteadyTime::max();
    for (auto it = items.begin(); it != items.end(); ++it) {
      const LaneState& lane = lanes[static_cast<size_t>(it->second.lane)];
      // Items of a full lane are passed over, so they do not hold back a later item of another
      // lane.
      if (lane.running >= lane.maxThreads) continue;
      if (it->first.due <= now) return it;
      // The first item with room is not yet due, and every later item is due no earlier, so the
      // scan stops and the worker sleeps until this time.
      wakeAt = it->first.due;
      break;
    }
    return items.end();
  }

  // Under mutex: another thread when work waits and none is idle to take it.
  void growIfNeeded() {
    // A thread is added only when none is idle, items wait and the cap is not reached. The stop
    // token the jthread passes is unused, because run() ends when it sees closed.
    if (closed || idle > 0 || items.empty() || static_cast<int>(threads.size()) >= capacity) return;
    threads.emplace_back([this](std::stop_token) { run(); });
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (closed) return;
      SteadyTime wakeAt;
      auto it = next(std::chrono::steady_clock::now(), wakeAt);
      if (it == items.end()) {
        // idle tells growIfNeeded that a sleeper can take new work; the wait ends on a notify or
        // at the next due time, and the scan then starts over.
        ++idle;
        if (wakeAt == SteadyTime::max()) cv.wait(lock);
        else cv.wait_until(lock, wakeAt);
        --idle;
        continue;
      }
      Item item = std::move(it->second);
      items.erase(it);
      LaneState& lane = lanes[static_cast<size_t>(item.lane)];
      ++lane.running;
      // This thread is now busy, so another one may be needed for the items still waiting.
      growIfNeeded();
      // Taken under the lock, because reopen() replaces the stop source.
      std::stop_token token = stop.get_token();
      lock.unlock();
      item.job(token);
      item.job = nullptr;  // what it holds is released before the lane frees up
      lock.lock();
      // Indexed again instead of going through the lane reference taken before, because addLane()
      // may have reallocated lanes while the job ran unlocked.
      --lanes[static_cast<size_t>(item.lane)].running;
      cv.notify_all();  // a lane at its cap may have room now
    }
  }
};

Workers& Workers::shared() {
  static Workers workers;
  return workers;
}

Workers::Workers() : state_(std::make_unique<State>()) { RunLoop::main(); }  // the loop it posts to outlives it

Workers::~Workers() { shutdown(); }

Workers::Lane Workers::addLane(int maxThreads) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // A cap below 1 becomes 1. A lane's id is its index, so ids start at 0 and are never reused.
  state_->lanes.push_back({maxThreads < 1 ? 1 : maxThreads, 0});
  state_->capacity += state_->lanes.back().maxThreads;
  return static_cast<Lane>(state_->lanes.size() - 1);
}

void Workers::after(Lane lane, double seconds, Job job) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->closed && lane >= 0 && static_cast<size_t>(lane) < state_->lanes.size()) {
      state_->items.emplace(State::Key{steadyAfter(seconds), state_->seq++}, State::Item{lane, std::move(job)});
      state_->growIfNeeded();
      // Set to null explicitly because a moved-from std::function is not guaranteed to be empty,
      // and the check below uses it to tell an accepted job from a dropped one.
      job = nullptr;
    }
  }
  if (job) return;  // dropped: released here, outside the lock
  // Wakes sleeping workers, so one can take the new item or shorten its wait to the new due time.
  state_->cv.notify_all();
}

void Workers::submitForMain(Lane lane, MainJob job) {
  // Ends the outside work unless the result was handed to the loop, which ends it there.
  struct Ending {
    bool handedOver = false;
    ~Ending() {
      if (!handedOver) RunLoop::main().endExternalWork();
    }
  };
  RunLoop::main().beginExternalWork();
  // Every copy of the lambda shares one Ending. When the last copy goes, whether the job ran,
  // returned nothing, or was dropped by cancel() or shutdown(), the outside work is ended once,
  // unless handedOver passed that duty to the loop.
  auto ending = std::make_shared<Ending>();
  submit(lane, [job = std::move(job), ending](std::stop_token stop) {
    if (stop.stop_requested()) return;
    std::function<void()> then = job(stop);
    if (!then || stop.stop_requested()) return;
    ending->handedOver = true;
    RunLoop::main().postEndingExternalWork(std::move(then));
  });
}

bool Workers::busyNow(Lane lane) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (lane < 0 || static_cast<size_t>(lane) >= state_->lanes.size()) return false;
  if (state_->lanes[static_cast<size_t>(lane)].running > 0) return true;
  const auto now = std::chrono::steady_clock::now();
  for (const auto& [key, item] : state_->items) {
    // Items are sorted by due time, so the first one that is not yet due ends the search.
    if (key.due > now) break;
    if (item.lane == lane) return true;
  }
  return false;
}

int Workers::threads() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return static_cast<int>(state_->threads.size());
}

void Workers::cancel(Lane lane) {
  // Declared before the lock, so the dropped jobs are released only after the lock is let go.
  std::vector<Job> dropped;
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (lane < 0 || static_cast<size_t>(lane) >= state_->lanes.size()) return;
  for (auto it = state_->items.begin(); it != state_->items.end();) {
    if (it->second.lane != lane) {
      ++it;
      continue;
    }
    dropped.push_back(std::move(it->second.job));
    it = state_->items.erase(it);
  }
  // Woken by the notify_all each worker sends after a job, and waits until no job of the lane is
  // running.
  state_->cv.wait(lock, [&] { return state_->lanes[static_cast<size_t>(lane)].running == 0; });
  lock.unlock();
}

void Workers::shutdown() {
  // Declared outside the locked scope, so the dropped jobs and the joined threads are destroyed
  // here, after the lock is gone and after every join.
  std::multimap<State::Key, State::Item> dropped;
  std::vector<std::jthread> threads;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closed = true;
    // Running jobs see the request through their tokens, and the workers see closed at the top of
    // their loop and return.
    state_->stop.request_stop();
    dropped.swap(state_->items);
    threads.swap(state_->threads);
  }
  state_->cv.notify_all();
  for (auto& t : threads) t.join();
}

void Workers::reopen() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->closed) return;
  state_->closed = false;
  // A stop_source cannot be un-stopped, so later jobs get a new one; the thread list was emptied,
  // so threads are made again as work arrives.
  state_->stop = std::stop_source();
}

}  // namespace sys
