/*
 * Checks the reachability monitors against a forced network state. setOverride decides what each
 * kind of monitor reports, and change notices go through the default notification centre only from
 * monitors whose notifier is running, delivered once the main run loop runs. Each test starts with
 * the main loop on a virtual clock and an emptied centre. It ends by clearing the override so no
 * forced state reaches the next test.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"

namespace {

class ReachabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Putting the main loop on a virtual clock means queued work runs only when a test calls
    // runUntilIdle.
    sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
    sys::NotificationCenter::defaultCenter().reset();
  }
  void TearDown() override {
    // setOverride is a static call shared by every monitor, so it is undone after each test.
    sys::Reachability::clearOverride();
    sys::NotificationCenter::defaultCenter().reset();
  }
};

TEST_F(ReachabilityTest, OverrideSetsEachMonitorsStatus) {
  struct Case {
    bool wifi, wwan;
    sys::NetworkStatus host, internet, localWiFi;
  };
  // Each row gives WiFi up, WWAN up, then what the host, internet and local-WiFi monitors must
  // report. The local-WiFi monitor ignores WWAN, and WiFi wins when both are up.
  const Case cases[] = {
      {false, false, sys::NotReachable, sys::NotReachable, sys::NotReachable},
      {true, false, sys::ReachableViaWiFi, sys::ReachableViaWiFi, sys::ReachableViaWiFi},
      {false, true, sys::ReachableViaWWAN, sys::ReachableViaWWAN, sys::NotReachable},
      {true, true, sys::ReachableViaWiFi, sys::ReachableViaWiFi, sys::ReachableViaWiFi},
  };
  auto host = sys::Reachability::reachabilityWithHostName("shop.example");
  auto internet = sys::Reachability::reachabilityForInternetConnection();
  auto wifi = sys::Reachability::reachabilityForLocalWiFi();
  // The same three monitors are read after every override, so a status must follow the override at
  // read time rather than be fixed when the monitor is made.
  for (auto& c : cases) {
    sys::Reachability::setOverride(c.wifi, c.wwan);
    // The two flags are streamed so a failure names its row.
    EXPECT_EQ(host->currentReachabilityStatus(), c.host) << c.wifi << c.wwan;
    EXPECT_EQ(internet->currentReachabilityStatus(), c.internet) << c.wifi << c.wwan;
    EXPECT_EQ(wifi->currentReachabilityStatus(), c.localWiFi) << c.wifi << c.wwan;
  }
}

// The app's pattern: observe, start a host monitor, and read fresh monitors inside the handler.
TEST_F(ReachabilityTest, ChangeIsPostedOnTheMainLoopByStartedMonitorsOnly) {
  std::vector<std::pair<const void*, int>> seen;
  // The handler builds fresh monitors and folds them to 0 when both report status 0, else 1,
  // tagging the entry with the posting object.
  auto token = sys::NotificationCenter::defaultCenter().addObserver(
      sys::kReachabilityChangedNotification, [&seen](const sys::Notification& n) {
        int internet = sys::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus();
        int wifi = sys::Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus();
        seen.push_back({n.object, internet == 0 && wifi == 0 ? 0 : 1});
      });
  auto host = sys::Reachability::reachabilityWithHostName("shop.example");
  // idle is never started, so it must post nothing even though the override changes its status as
  // well.
  auto idle = sys::Reachability::reachabilityForInternetConnection();
  host->startNotifier();

  sys::Reachability::setOverride(false, false);
  EXPECT_TRUE(seen.empty());  // delivered by the run loop, not inside the setter
  sys::RunLoop::main().runUntilIdle();
  sys::Reachability::setOverride(false, true);
  sys::RunLoop::main().runUntilIdle();
  // After stopNotifier the third change must post nothing, so exactly two entries are expected.
  host->stopNotifier();
  sys::Reachability::setOverride(true, false);
  sys::RunLoop::main().runUntilIdle();

  // Both entries come from host: all down gives 0, then WWAN alone makes the internet monitor
  // reachable and gives 1.
  std::vector<std::pair<const void*, int>> expected = {{host.get(), 0}, {host.get(), 1}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
