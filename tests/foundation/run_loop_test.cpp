/*
 * Checks a run loop whose time moves only when a test advances its virtual clock. The tests cover
 * the order of posted tasks, delayed blocks and repeating timers, and timers that are parked, made
 * due or held back while tracking. They also cover the one-shot due time, which leaves out
 * repeating timers and work set aside. Other tests cover waiting on pollable sources, and how
 * runUntilIdle and runUntil treat outside work. The last test pins down the integer and text forms
 * of Value.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

namespace {

// Each test gets the loop reset onto its own virtual clock, so times are read as offsets from the
// clock's start.
class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock starts at 1000 seconds, so the tests subtract 1000 to get offsets and expect
    // absolute times such as 1002.0.
    clock = std::make_shared<sys::VirtualClock>(1000.0);
    loop.reset(clock);
  }
  std::shared_ptr<sys::VirtualClock> clock;
  sys::RunLoop loop;
};

TEST_F(RunLoopTest, DelayedBlocksAndTimersFireInTimeOrder) {
  std::vector<std::string> seen;
  loop.postDelayed(1.0, [&] { seen.push_back("d1@" + std::to_string(int(loop.now() - 1000))); });
  auto timer = loop.scheduleTimer(
      0.4, true, [&](sys::Timer&) { seen.push_back("t@" + std::to_string(std::lround((loop.now() - 1000) * 10))); });
  loop.post([&] { seen.push_back("posted"); });
  loop.advance(1.3);
  // Over 1.3 s the posted task is due at once. The 0.4 s timer then fires at 0.4 and 0.8, the
  // delayed block at 1.0 and the timer again at 1.2. Its next tick at 1.6 lies past the end.
  EXPECT_EQ(seen, (std::vector<std::string>{"posted", "t@4", "t@8", "d1@1", "t@12"}));
  // advance leaves the clock at the target time, not at the last firing (1.2).
  EXPECT_DOUBLE_EQ(loop.now(), 1001.3);
  timer->invalidate();
}

TEST_F(RunLoopTest, TimerFireDatesPauseAndResume) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(3.0, true, [&](sys::Timer&) { ++ticks; });
  // distantFuture parks the timer, so ten seconds pass without a tick.
  timer->setFireDate(sys::Timer::distantFuture);
  loop.advance(10);
  EXPECT_EQ(ticks, 0);
  // distantPast makes the timer due now, so runReady fires it without any time passing. The next
  // tick then comes a full 3.0 s later.
  timer->setFireDate(sys::Timer::distantPast);
  loop.runReady();
  EXPECT_EQ(ticks, 1);
  loop.advance(3.0);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, DefaultModeWaitsWhileTracking) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(1.0, true, [&](sys::Timer&) { ++ticks; });
  loop.setTracking(true);
  // While tracking, this timer does not fire even though 2.5 s pass its 1.0 and 2.0 s due times.
  loop.advance(2.5);
  EXPECT_EQ(ticks, 0);
  loop.setTracking(false);
  loop.runReady();
  // Once tracking ends, the two missed ticks come out as a single firing, not two.
  EXPECT_EQ(ticks, 1);
  timer->invalidate();
}

TEST_F(RunLoopTest, NextOneShotLeavesRepeatingTimersOut) {
  auto never = std::numeric_limits<double>::infinity();
  // With nothing scheduled the answer is infinity, not the current time.
  EXPECT_EQ(loop.nextOneShotDueTime(), never);
  auto carousel = loop.scheduleTimer(0.1, true, [](sys::Timer&) {});
  EXPECT_EQ(loop.nextOneShotDueTime(), never) << "a repeating timer is not one-shot work";
  auto hide = loop.scheduleTimer(2.0, false, [](sys::Timer&) {});
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), 1002.0);
  auto id = loop.postDelayed(0.3, [] {});
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), 1000.3);
  loop.post([] {});
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), 1000.0) << "a posted task is due now";
  loop.runReady();
  loop.cancel(id);
  // The posted task has run and the 0.3 s block is cancelled, so only the 2.0 s one-shot timer is
  // left: 1000 + 2.0.
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), 1002.0);
  loop.advance(2.5);
  // After 2.5 s the one-shot timer has fired. The repeating carousel timer still exists, but it is
  // not counted.
  EXPECT_EQ(loop.nextOneShotDueTime(), never) << "the one-shot timer fired";
  carousel->invalidate();
  hide->invalidate();
}

// Work set aside (a toast's fading) is left out of the one-shot work but runs in its turn.
TEST_F(RunLoopTest, NextOneShotLeavesWorkSetAsideOut) {
  bool ran = false;
  loop.postDelayedAside(0.2, [&ran] { ran = true; });
  // Work set aside at 0.2 s is not counted, so the due time stays infinite.
  EXPECT_EQ(loop.nextOneShotDueTime(), std::numeric_limits<double>::infinity());
  loop.postDelayed(0.5, [] {});
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), 1000.5);
  loop.advance(0.3);
  // Although it was never counted as one-shot work, the aside block still runs once its 0.2 s have
  // passed.
  EXPECT_TRUE(ran);
}

// A pipe the loop waits on: what is written ends the loop's sleep and is read on the loop's thread.
class PipeSource : public sys::RunLoopSource {
 public:
  PipeSource() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeSource() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void write(char c) { EXPECT_EQ(::write(fds_[1], &c, 1), 1); }
  // Each wait asks the source for its descriptors; the pipe's read end is watched for input. The
  // second parameter is left untouched.
  void addWaits(std::vector<pollfd>& fds, double&) override {
    ++asked;
    fds.push_back({fds_[0], POLLIN, 0});
  }
  // ASSERT_EQ in a void method returns from it on failure. The one entry handed back is the read
  // end that addWaits added.
  void handleWaits(const pollfd* fds, size_t count) override {
    ++told;
    ASSERT_EQ(count, 1u);
    // Reading without POLLIN set would block on the pipe's blocking descriptor.
    if (!(fds[0].revents & POLLIN)) return;
    char c;
    if (::read(fds_[0], &c, 1) == 1) {
      read += c;
      if (onRead) onRead();
    }
  }
  // asked and told let a test check that every wait that asked the source also let it handle the
  // result.
  int asked = 0, told = 0;
  std::string read;
  std::function<void()> onRead;

 private:
  int fds_[2];
};

TEST_F(RunLoopTest, SleepsOnItsSourcesAndHandlesThemOnItsThread) {
  PipeSource source;
  loop.addSource(&source);
  // Outside work that only the source's descriptor can end.
  loop.beginExternalWork();
  source.onRead = [&] { loop.endExternalWork(); };
  source.write('a');
  EXPECT_TRUE(loop.runUntilIdle(5));
  EXPECT_EQ(source.read, "a");
  // A wait cut short by a posted task still tells the source.
  loop.beginExternalWork();
  // The byte is written from inside a task that runs during the loop, which cuts the wait short.
  loop.post([&] { source.write('b'); });
  EXPECT_TRUE(loop.runUntilIdle(5));
  EXPECT_EQ(source.read, "ab");
  // Equal counts show that each call to addWaits was followed by a call to handleWaits, even for
  // the wait the posted task cut short.
  EXPECT_EQ(source.asked, source.told);
  loop.removeSource(&source);
}

TEST_F(RunLoopTest, RunUntilStopsOnceTheConditionHoldsWhileOtherWorkStaysInFlight) {
  loop.beginExternalWork();  // in flight throughout: runUntilIdle would wait it out
  int step = 0;
  // The task is posted from another thread; runUntil must wake up for it.
  std::thread other([&] { loop.post([&] { ++step; }); });
  // runUntil returns true once step is 1, although the outside work from 149 is still counted.
  EXPECT_TRUE(loop.runUntil([&] { return step == 1; }, 5));
  other.join();
  // A condition that already holds runs nothing.
  loop.post([&] { ++step; });
  // The condition already holds, so the task posted just before stays queued and step stays 1.
  EXPECT_TRUE(loop.runUntil([&] { return step >= 1; }, 5));
  EXPECT_EQ(step, 1);
  // A source's descriptor ends the wait too.
  PipeSource source;
  loop.addSource(&source);
  source.write('a');
  EXPECT_TRUE(loop.runUntil([&] { return source.read == "a"; }, 5));
  loop.removeSource(&source);
  // One that never holds gives up at the cap, after running what was ready.
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.01));
  // step is 2, so the task queued at 155 ran before runUntil gave up.
  EXPECT_EQ(step, 2);
  // This ends the outside work begun at 149.
  loop.endExternalWork();
}

TEST(ValueTest, IntegerAndTextForms) {
  struct Case {
    Value v;
    long long i;
    std::string text;
  };
  // intValue reads a leading signed integer after blanks, saturates at the long long bounds,
  // truncates doubles toward zero and gives 0 for NaN, objects and lists. 9223372036854775808.0 is
  // 2^63, one past LLONG_MAX, so it saturates. Integral doubles print without a fraction ("1").
  // Huge ones print in 15 significant digits. The unsigned 18446744073709551615 prints exactly.
  std::vector<Case> cases = {
      {Value("  -12abc"), -12, "  -12abc"},
      {Value("abc"), 0, "abc"},
      {Value(5), 5, "5"},
      {Value(1.0), 1, "1"},
      {Value(2.5), 2, "2.5"},
      {Value(), 0, ""},
      {Value("+7"), 7, "+7"},
      {Value(true), 1, "1"},
      // Out-of-range numbers saturate; objects and lists have no integer value and no text form.
      {Value(1e308), LLONG_MAX, "1e+308"},
      {Value(-1e308), LLONG_MIN, "-1e+308"},
      {Value(9223372036854775808.0), LLONG_MAX, "9.22337203685478e+18"},
      {Value(-9223372036854775808.0), LLONG_MIN, "-9.22337203685478e+18"},
      {Value(18446744073709551615ull), LLONG_MAX, "18446744073709551615"},
      {Value(-9.9), -9, "-9.9"},
      {Value("99999999999999999999"), LLONG_MAX, "99999999999999999999"},
      {Value(std::nan("")), 0, "nan"},
      {Value(-HUGE_VAL), LLONG_MIN, "-inf"},
      {Value{{"o", 1}}, 0, ""},
      {Value{1, 2}, 0, ""},
      {Value::object(), 0, ""},
      {Value::array(), 0, ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(sys::intValue(c.v), c.i) << c.v.dump();
    EXPECT_EQ(sys::textValue(c.v), c.text) << c.v.dump();
  }
  // The leading number is read and the trailing non-numeric text is ignored.
  EXPECT_DOUBLE_EQ(sys::doubleValueOfText(" 12.50元"), 12.5);
  // A member that is present but null reads as empty text.
  EXPECT_EQ(sys::memberText(Value::parse(R"({"a":null})"), "a"), "");
  // Looking up a member of a list gives null, not a failure.
  EXPECT_TRUE(sys::member(Value::array(), "a").is_null());
}

}  // namespace
