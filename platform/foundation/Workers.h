#pragma once
// The one owner of the app's background threads. Every job off the main thread runs here: the
// global queue's blocks and timers, the decoding of large answers, the decoding of pictures.
// Jobs run in lanes, each with its own cap on the threads it may use at once, so that one kind of
// work (pictures) never holds up another (answers). The threads are made when work needs them.
//
// shutdown() ends it all for good, in one call: no new job is taken, waiting jobs are dropped
// (released on the calling thread), running ones are asked to stop through their stop token, and
// every thread is joined before it returns.
#include <functional>
#include <memory>
#include <stop_token>

namespace sys {

class Workers {
 public:
  using Job = std::function<void(std::stop_token)>;
  // A job that hands its result to the main run loop: what it returns runs there.
  using MainJob = std::function<std::function<void()>(std::stop_token)>;
  using Lane = int;

  static Workers& shared();

  // A new lane of at most `maxThreads` jobs at once.
  Lane addLane(int maxThreads);
  // Runs `job` on a worker of the lane, `seconds` from now (0: as soon as one is free). After
  // shutdown the job is dropped.
  void after(Lane lane, double seconds, Job job);
  void submit(Lane lane, Job job) { after(lane, 0, std::move(job)); }
  // Runs `job` on a worker, then what it returns on the main run loop; the main run loop counts
  // the pair as outside work until then. Nothing reaches the loop once a stop was asked for: a
  // dropped or stopped job only ends its outside work.
  void submitForMain(Lane lane, MainJob job);
  // Whether a job of the lane runs now or is due to.
  bool busyNow(Lane lane);
  // Threads alive now.
  int threads();
  // Drops the lane's waiting jobs and waits for its running ones to end (the pool runs on).
  void cancel(Lane lane);

  void shutdown();
  // Tests: takes jobs again after a shutdown.
  void reopen();

  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

 private:
  Workers();
  ~Workers();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sys
