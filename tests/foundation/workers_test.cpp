#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workers.h"

namespace {

using namespace std::chrono_literals;

// A latch the jobs and the test wait on, with a deadline so a fault fails instead of hanging.
class Signal {
 public:
  void set() {
    std::lock_guard<std::mutex> lock(m_);
    set_ = true;
    cv_.notify_all();
  }
  bool wait() {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, 5s, [&] { return set_; });
  }
  bool isSet() {
    std::lock_guard<std::mutex> lock(m_);
    return set_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
};

class WorkersTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>()); }
  void TearDown() override {
    workers.shutdown();
    workers.reopen();
    sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
  }
  sys::Workers& workers = sys::Workers::shared();
};

// A lane at its cap holds its own next job, never another lane's.
TEST_F(WorkersTest, ALaneAtItsCapHoldsOnlyItsOwnJobs) {
  const sys::Workers::Lane one = workers.addLane(1), other = workers.addLane(1);
  Signal firstRuns, release, secondRan, otherRan;
  workers.submit(one, [&](std::stop_token) {
    firstRuns.set();
    release.wait();
  });
  workers.submit(one, [&](std::stop_token) { secondRan.set(); });
  workers.submit(other, [&](std::stop_token) { otherRan.set(); });
  ASSERT_TRUE(firstRuns.wait());
  EXPECT_TRUE(otherRan.wait());
  EXPECT_FALSE(secondRan.isSet());
  EXPECT_TRUE(workers.busyNow(one));
  release.set();
  EXPECT_TRUE(secondRan.wait());
}

// The end: waiting jobs are dropped and released, a running one is asked to stop, every thread
// is joined, and later jobs are dropped.
TEST_F(WorkersTest, ShutdownStopsRunningJobsDropsWaitingOnesAndJoinsEveryThread) {
  const sys::Workers::Lane lane = workers.addLane(1);
  Signal running, stopped;
  auto held = std::make_shared<int>(0);
  workers.submit(lane, [&](std::stop_token stop) {
    running.set();
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, stop, 5s, [] { return false; });
    if (stop.stop_requested()) stopped.set();
  });
  workers.submit(lane, [held](std::stop_token) { ADD_FAILURE() << "a waiting job ran"; });
  ASSERT_TRUE(running.wait());
  EXPECT_GE(workers.threads(), 1);
  EXPECT_EQ(held.use_count(), 2);
  workers.shutdown();
  EXPECT_TRUE(stopped.isSet());
  EXPECT_EQ(workers.threads(), 0);
  EXPECT_EQ(held.use_count(), 1);  // the dropped job was released
  workers.submit(lane, [held](std::stop_token) { ADD_FAILURE() << "a job ran after the end"; });
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(workers.threads(), 0);
}

// A job's result runs on the main loop, which counts the pair as outside work until then; a
// job stopped at the end posts nothing and still ends its outside work.
TEST_F(WorkersTest, AJobHandsItsResultToTheMainLoopUnlessStopped) {
  const sys::Workers::Lane lane = workers.addLane(1);
  sys::RunLoop& loop = sys::RunLoop::main();
  bool shown = false;
  workers.submitForMain(lane, [&](std::stop_token) -> std::function<void()> { return [&] { shown = true; }; });
  EXPECT_TRUE(loop.runUntilIdle());
  EXPECT_TRUE(shown);
  EXPECT_EQ(loop.externalWork(), 0);

  Signal running;
  workers.submitForMain(lane, [&](std::stop_token stop) -> std::function<void()> {
    running.set();
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, stop, 5s, [] { return false; });
    return [] { ADD_FAILURE() << "a stopped job's result ran"; };
  });
  ASSERT_TRUE(running.wait());
  EXPECT_EQ(loop.externalWork(), 1);
  workers.shutdown();
  EXPECT_EQ(loop.externalWork(), 0);
  EXPECT_TRUE(loop.runUntilIdle(0));
}

}  // namespace
