#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"

namespace {

class GlobalQueueVirtualTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>(5000.0)); }
  void TearDown() override { sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>()); }
  sys::RunLoop& loop = sys::RunLoop::main();
};

// The countdown shape: the counter lives in the handler, each tick posts its value to main.
TEST_F(GlobalQueueVirtualTest, CountdownTicksEverySecondAndStopsWhenCancelledFromItsHandler) {
  std::vector<std::pair<int, double>> shown;
  auto source = sys::GlobalQueue::shared().makeTimerSource();
  std::weak_ptr<sys::TimerSource> weak = source;
  source->setTimer(0, 1.0, 0);
  source->setEventHandler([timeout = 3, weak, &shown, this]() mutable {
    if (timeout <= 0) {
      if (auto s = weak.lock()) s->cancel();
      loop.post([&shown, this] { shown.push_back({-1, loop.now() - 5000}); });
      return;
    }
    int value = --timeout;
    loop.post([&shown, value, this] { shown.push_back({value, loop.now() - 5000}); });
  });
  source->resume();
  source.reset();  // a resumed source keeps running until cancelled
  loop.advance(10);
  std::vector<std::pair<int, double>> expected = {{2, 0}, {1, 1}, {0, 2}, {-1, 3}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(weak.expired());
}

TEST_F(GlobalQueueVirtualTest, NothingFiresBeforeResumeOrAfterCancel) {
  int ticks = 0;
  auto source = sys::GlobalQueue::shared().makeTimerSource();
  source->setTimer(0.5, 1.0, 0);
  source->setEventHandler([&ticks] { ++ticks; });
  loop.advance(3);
  EXPECT_EQ(ticks, 0);
  source->resume();
  loop.advance(2.0);  // 0.5 and 1.5
  EXPECT_EQ(ticks, 2);
  source->cancel();
  EXPECT_TRUE(source->isCancelled());
  loop.advance(5);
  EXPECT_EQ(ticks, 2);
  source->resume();
  loop.advance(5);
  EXPECT_EQ(ticks, 2);
}

TEST_F(GlobalQueueVirtualTest, DelayedBlocksRunInVirtualTime) {
  std::vector<std::string> seen;
  sys::GlobalQueue::shared().after(2.0, [&] { seen.push_back("after"); });
  sys::GlobalQueue::shared().async([&] { seen.push_back("async"); });
  loop.runUntilIdle();
  EXPECT_EQ(seen, std::vector<std::string>{"async"});
  loop.advance(1.9);
  EXPECT_EQ(seen.size(), 1u);
  loop.advance(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"async", "after"}));
}

// On the real clock the work runs on the worker thread; the waits are bounded and event-driven.
TEST(GlobalQueueRealTest, RunsOffTheMainThreadAndCancelStopsTheTimer) {
  sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
  std::mutex m;
  std::condition_variable cv;
  std::thread::id ranOn;
  int ticks = 0;
  bool marker = false;

  sys::GlobalQueue::shared().async([&] {
    std::lock_guard<std::mutex> lock(m);
    ranOn = std::this_thread::get_id();
    cv.notify_all();
  });
  auto source = sys::GlobalQueue::shared().makeTimerSource();
  source->setTimer(0, 0.002, 0);
  source->setEventHandler([&] {
    std::lock_guard<std::mutex> lock(m);
    ++ticks;
    cv.notify_all();
  });
  source->resume();
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return ticks >= 3 && ranOn != std::thread::id(); }));
    EXPECT_NE(ranOn, std::this_thread::get_id());
  }
  source->cancel();
  int atCancel;
  {
    std::lock_guard<std::mutex> lock(m);
    atCancel = ticks;
  }
  // A block queued well after the next due firing runs only once that firing would have run.
  sys::GlobalQueue::shared().after(0.02, [&] {
    std::lock_guard<std::mutex> lock(m);
    marker = true;
    cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return marker; }));
    EXPECT_EQ(ticks, atCancel);
  }
  sys::GlobalQueue::shared().shutdown();
  sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
}

// Work the queue runs now, or that is due and not yet run, is work due now: the terminal's
// idle wait holds for a countdown's first tick before it reaches the main queue.
TEST(GlobalQueueRealTest, SaysWhileWorkIsDueOrRunning) {
  sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
  sys::GlobalQueue& queue = sys::GlobalQueue::shared();
  std::mutex m;
  std::condition_variable cv;
  bool started = false, release = false, done = false;
  EXPECT_FALSE(queue.hasWorkDueNow());
  queue.async([&] {
    std::unique_lock<std::mutex> lock(m);
    started = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
  });
  queue.async([&] {
    std::lock_guard<std::mutex> lock(m);
    done = true;
    cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return started; }));
  }
  EXPECT_TRUE(queue.hasWorkDueNow()) << "a block runs and another is due";
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
    cv.notify_all();
  }
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return done; }));
  }
  queue.shutdown();  // joins the worker: the last block has returned
  EXPECT_FALSE(queue.hasWorkDueNow());
  queue.after(60, [] {});
  EXPECT_FALSE(queue.hasWorkDueNow()) << "work due in a minute is not due now";
  queue.shutdown();
  sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
}

}  // namespace
