/*
 * Checks pull-to-refresh on a scroll view. It covers the header's move from idle through pulling
 * to refreshing, with its state texts and last-updated text. The footer's load-more cycle and its
 * no-more-data state are tested, and so is the inset that a refreshing header takes and gives
 * back. Last-updated times are stored by key and shared between header instances. For that reason
 * the fixture clears them, and it pins the process time zone to UTC+8 in setup, restoring both in
 * teardown so nothing leaks into other tests. The clock is set with localTime, so the day and year
 * text can be checked against known wall times.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/ui/PullRefresh.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Local wall time in a fixed zone (UTC+8, no tz database needed) as seconds since 1970.
double localTime(int y, int mo, int d, int h, int mi) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  // timegm reads the fields as UTC; subtracting eight hours gives the instant when a UTC+8 clock
  // shows them, e.g. 09:41 local is 01:41 UTC.
  return static_cast<double>(timegm(&tm)) - 8 * 3600;
}

class PullRefreshTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The old value is saved, and whether it existed at all, so teardown can restore or unset it
    // exactly.
    const char* tz = std::getenv("TZ");
    if (tz) savedTz_ = tz;
    hadTz_ = tz != nullptr;
    // In POSIX syntax this zone is eight hours east of UTC; tzset makes the C library re-read TZ
    // before any local-time formatting.
    setenv("TZ", "CST-8", 1);
    tzset();
    // Stored last-updated times outlive header objects, so they are cleared here to keep each test
    // starting from the never-updated text.
    ui::RefreshHeader::clearLastUpdatedTimes();
    scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    scroll->setContentSize({320, 1000});
    header = ui::RefreshHeader::headerWithRefreshingBlock([this] { ++headerLoads; });
    footer = ui::RefreshFooter::footerWithRefreshingBlock([this] { ++footerLoads; });
    scroll->setRefreshHeader(header);
    scroll->setRefreshFooter(footer);
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ui::RefreshHeader::clearLastUpdatedTimes();
    UiTest::TearDown();
  }
  std::shared_ptr<ui::ScrollView> scroll;
  std::shared_ptr<ui::RefreshHeader> header;
  std::shared_ptr<ui::RefreshFooter> footer;
  int headerLoads = 0;
  int footerLoads = 0;

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(PullRefreshTest, HeaderGoesFromPullToReleaseToRefreshingWithItsTexts) {
  EXPECT_EQ(header->stateText(), "下拉可以刷新");
  EXPECT_EQ(header->lastUpdatedTimeText(), "最后更新：无记录");

  scroll->beginDragging();
  // The pull threshold lies between these two distances: 40 points stays idle and 60 switches to
  // pulling.
  scroll->dragTo({0, -40});  // not far enough yet
  EXPECT_EQ(header->state(), ui::RefreshState::Idle);
  scroll->dragTo({0, -60});
  EXPECT_EQ(header->state(), ui::RefreshState::Pulling);
  EXPECT_EQ(header->stateText(), "松开立即刷新");
  // Releasing while pulling starts refreshing and runs the block once, at the moment of release.
  scroll->endDragging({});
  EXPECT_EQ(header->state(), ui::RefreshState::Refreshing);
  EXPECT_EQ(header->stateText(), "正在刷新数据中...");
  EXPECT_EQ(headerLoads, 1);

  sys::RunLoop::main().advance(ui::ScrollView::kDecelerationTime);
  EXPECT_EQ(scroll->contentOffset().y, -ui::RefreshHeader::kHeight);  // the header stays in view

  // The clock is set before ending, since ending the refresh stamps the last-updated time.
  clock->set(localTime(2026, 12, 14, 9, 41));
  header->endRefreshing();
  EXPECT_EQ(header->state(), ui::RefreshState::Idle);
  EXPECT_EQ(header->lastUpdatedTimeText(), "最后更新：今天 09:41");
  EXPECT_EQ(scroll->contentOffset().y, 0);

  // A new header under the same key remembers the time; another key does not.
  auto again = std::make_shared<ui::RefreshHeader>();
  // A new header with the default key finds the time that the first header stored.
  EXPECT_EQ(again->lastUpdatedTimeText(), "最后更新：今天 09:41");
  again->setLastUpdatedTimeKey("other");
  EXPECT_EQ(again->lastUpdatedTimeText(), "最后更新：无记录");
}

TEST_F(PullRefreshTest, LastUpdateTextDependsOnTheDayAndYear) {
  // Now is 10:00 on the 14th. The same day shows today with the time; an earlier day in this year
  // shows month-day; a day in a past year shows the full date.
  const double now = localTime(2026, 12, 14, 10, 0);
  struct Case {
    double at;
    const char* text;
  } cases[] = {
      {localTime(2026, 12, 14, 0, 0), "最后更新：今天 00:00"},
      {localTime(2026, 12, 13, 23, 59), "最后更新：12-13 23:59"},
      {localTime(2026, 1, 2, 7, 5), "最后更新：01-02 07:05"},
      {localTime(2025, 12, 31, 23, 59), "最后更新：2025-12-31 23:59"},
  };
  for (auto& c : cases) EXPECT_EQ(ui::RefreshHeader::formatLastUpdated(c.at, now), c.text) << c.text;
  EXPECT_EQ(ui::RefreshHeader::formatLastUpdated(std::nullopt, now), "最后更新：无记录");
}

TEST_F(PullRefreshTest, BeginRefreshingRunsTheCallbackOnceUntilEnded) {
  header->beginRefreshing();
  header->beginRefreshing();
  EXPECT_EQ(headerLoads, 1);
  EXPECT_TRUE(header->isRefreshing());
  // While refreshing, a pull is refused and the block does not run again.
  EXPECT_FALSE(ui::test::pullDown(scroll));  // already refreshing
  header->endRefreshing();
  EXPECT_TRUE(ui::test::pullDown(scroll));
  EXPECT_EQ(headerLoads, 2);
}

TEST_F(PullRefreshTest, FooterLoadsOnPullUpUntilThereIsNoMoreData) {
  EXPECT_TRUE(ui::test::pullUp(scroll));
  EXPECT_EQ(footer->state(), ui::RefreshState::Refreshing);
  footer->endRefreshingWithNoMoreData();
  EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
  // This gives the footer's end transition time to settle before the next pull.
  sys::RunLoop::main().advance(1);

  EXPECT_FALSE(ui::test::pullUp(scroll));
  footer->beginRefreshing();
  // The count is still 1 from the first pull: with no more data, beginRefreshing neither runs the
  // block nor changes state.
  EXPECT_EQ(footerLoads, 1);
  EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);

  footer->resetNoMoreData();
  EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
  EXPECT_TRUE(ui::test::pullUp(scroll));
  EXPECT_EQ(footerLoads, 2);
  footer->endRefreshing();
  sys::RunLoop::main().advance(1);
  // After the end settles, the view rests at its last offset and the footer's bottom inset is
  // gone.
  EXPECT_EQ(scroll->contentOffset().y, scroll->maximumContentOffset().y);
  EXPECT_EQ(scroll->contentInset().bottom, 0);
}

TEST_F(PullRefreshTest, ReplacingTheHeaderGivesBackItsInset) {
  header->beginRefreshing();
  EXPECT_EQ(scroll->contentInset().top, ui::RefreshHeader::kHeight);
  // The replaced header was refreshing and held the top inset; setting a new header removes that
  // inset and detaches the old header from the view.
  scroll->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([] {}));
  EXPECT_EQ(scroll->contentInset().top, 0);
  EXPECT_EQ(header->scrollView(), nullptr);
}

}  // namespace
