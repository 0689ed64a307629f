/*
 * Checks the scroll view's drag, release, deceleration, paging, bouncing, animated offsets and
 * clamping when content shrinks. The view's delegate callbacks are recorded as strings that carry
 * the x offset. The fixture makes a 320-point-wide view over 640 points of content, so there are
 * two pages and paging is on. Each drag case sets its offset and flags and clears the log. It then
 * drags through the test helper with a release velocity and advances by the deceleration time.
 * Last, it compares the callbacks and the resting offset.
 */
#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using uitest::Log;

std::string num(double v) {
  char buf[32];
  // %g prints whole offsets without decimals, e.g. 320 rather than 320.000000, so the expected
  // strings stay short.
  snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Each callback appends its event name and, where it has one, the current x offset; vertical
// movement logs as x 0.
class ScrollLog : public ui::ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ui::ScrollView& s) override { log.push_back("scroll " + num(s.contentOffset().x)); }
  void scrollViewWillBeginDragging(ui::ScrollView&) override { log.push_back("beginDrag"); }
  void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override {
    log.push_back(std::string("endDrag ") + (decelerate ? "decelerate" : "rest") + " " + num(s.contentOffset().x));
  }
  void scrollViewWillBeginDecelerating(ui::ScrollView& s) override {
    log.push_back("beginDecelerate " + num(s.contentOffset().x));
  }
  void scrollViewDidEndDecelerating(ui::ScrollView& s) override {
    log.push_back("endDecelerate " + num(s.contentOffset().x));
  }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& s) override {
    log.push_back("endAnimation " + num(s.contentOffset().x));
  }
  Log log;
};

class ScrollViewTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 568});
    // Two pages wide, so the largest x offset is 320.
    scroll->setContentSize({640, 0});
    scroll->setPagingEnabled(true);
    scroll->setDelegate(delegate);
  }
  std::shared_ptr<ScrollLog> delegate = std::make_shared<ScrollLog>();
  std::shared_ptr<ui::ScrollView> scroll;
};

struct DragCase {
  const char* name;
  double from;
  double to;
  double velocity;
  bool paging;
  bool bounces;
  Log calls;  // after the release, through the settle
  double restsAt;
};

TEST_F(ScrollViewTest, ReleaseCallsAndSettleFollowThePlatform) {
  const DragCase cases[] = {
      {"flick from the first page pages forward",
       0,
       10,
       500,
       true,
       true,
       {"beginDrag", "scroll 10", "endDrag decelerate 10", "beginDecelerate 10", "scroll 320", "endDecelerate 320"},
       320},
      {"flick past the last page bounces back; decelerating starts at the overdrag",
       320,
       351,
       500,
       true,
       true,
       {"beginDrag", "scroll 351", "endDrag decelerate 351", "beginDecelerate 351", "scroll 320", "endDecelerate 320"},
       320},
      {"backward flick goes to the previous page",
       320,
       300,
       -500,
       true,
       true,
       {"beginDrag", "scroll 300", "endDrag decelerate 300", "beginDecelerate 300", "scroll 0", "endDecelerate 0"},
       0},
      {"release at rest on a page does not decelerate",
       0,
       320,
       0,
       true,
       true,
       {"beginDrag", "scroll 320", "endDrag rest 320"},
       320},
      {"release at rest between pages settles to the nearest",
       0,
       200,
       0,
       true,
       true,
       {"beginDrag", "scroll 200", "endDrag decelerate 200", "beginDecelerate 200", "scroll 320", "endDecelerate 320"},
       320},
      {"release at rest within the content without paging stays",
       0,
       100,
       0,
       false,
       true,
       {"beginDrag", "scroll 100", "endDrag rest 100"},
       100},
      {"without bouncing the drag stops at the edge",
       320,
       400,
       500,
       true,
       false,
       {"beginDrag", "endDrag decelerate 320", "beginDecelerate 320", "endDecelerate 320"},
       320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->setPagingEnabled(c.paging);
    scroll->setBounces(c.bounces);
    scroll->setContentOffset({c.from, 0});
    delegate->log.clear();
    // The helper reports whether the drag was accepted; every case here expects it to be.
    ASSERT_TRUE(ui::test::drag(scroll, {c.to, 0}, {c.velocity, 0}));
    sys::RunLoop::main().advance(ui::ScrollView::kDecelerationTime);
    EXPECT_EQ(delegate->log, c.calls);
    EXPECT_EQ(scroll->contentOffset().x, c.restsAt);
    EXPECT_FALSE(scroll->isDecelerating());
    // Once settled, the loop has left tracking mode, so no later case starts inside a drag.
    EXPECT_FALSE(sys::RunLoop::main().isTracking());
  }
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitWhileTheViewIsDraggedAndDecelerates) {
  int ticks = 0;
  // A repeating 0.1 s timer in the default mode shows when the loop is tracking: it cannot fire
  // during the drag or the deceleration.
  auto timer = sys::RunLoop::main().scheduleTimer(0.1, true, [&](sys::Timer&) { ++ticks; });
  ui::test::drag(scroll, {10, 0}, {500, 0});
  EXPECT_TRUE(scroll->isDecelerating());
  // Deceleration starts from where the finger let go; the offset moves only as the clock advances.
  EXPECT_EQ(scroll->contentOffset().x, 10);  // still where the finger left it
  sys::RunLoop::main().advance(0.25);
  EXPECT_EQ(ticks, 0);
  sys::RunLoop::main().advance(0.05);
  // By 0.3 s the flick has landed on the second page.
  EXPECT_EQ(scroll->currentPage(), 1);
  sys::RunLoop::main().advance(0.1);
  // Once tracking ends the default-mode timer runs again and fires within the next 0.1 s.
  EXPECT_GE(ticks, 1);
  timer->invalidate();
}

TEST_F(ScrollViewTest, AnimatedOffsetScrollsAtOnceAndReportsTheEndOfTheAnimationLater) {
  scroll->setContentOffset({320, 0}, true);
  // The animated offset is applied and reported at once; only the end of the animation waits for
  // the clock.
  EXPECT_EQ(delegate->log, (Log{"scroll 320"}));
  sys::RunLoop::main().advance(ui::ScrollView::kScrollAnimationTime);
  EXPECT_EQ(delegate->log, (Log{"scroll 320", "endAnimation 320"}));
}

TEST_F(ScrollViewTest, AHiddenOrDisabledScrollViewCannotBeDragged) {
  scroll->setScrollEnabled(false);
  EXPECT_FALSE(ui::test::drag(scroll, {100, 0}));
  scroll->setScrollEnabled(true);
  scroll->setHidden(true);
  EXPECT_FALSE(ui::test::drag(scroll, {100, 0}));
  // Refused drags send no delegate callbacks at all.
  EXPECT_TRUE(delegate->log.empty());
}

// Content that shrinks below the offset (a list emptied while scrolled) brings the view back to
// its end and tells the delegate; a drag in progress keeps its offset until it settles.
TEST_F(ScrollViewTest, ContentThatShrinksBelowTheOffsetComesBackIntoRange) {
  scroll->setPagingEnabled(false);
  scroll->setContentSize({320, 2000});
  scroll->setContentOffset({0, 1200});
  delegate->log.clear();
  scroll->setContentSize({320, 1000});
  // The largest offset is content height minus view height, 1000 - 568 = 432; the log shows x,
  // which is still 0.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1000 - 568);
  EXPECT_EQ(delegate->log, (Log{"scroll 0"}));
  scroll->setContentSize({320, 100});
  // Content 100 tall is shorter than the 568-point view, so the only valid offset is 0.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "shorter than the view: back to the top";
  scroll->setContentSize({320, 3000});
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "content that grows leaves the offset";

  scroll->setContentOffset({0, 2000});
  scroll->beginDragging();
  scroll->setContentSize({320, 1000});
  // While dragging, the out-of-range offset is left alone; the clamp waits until the drag is
  // released and has settled.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 2000) << "the finger holds it";
  scroll->endDragging({0, 0});
  sys::RunLoop::main().advance(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1000 - 568);
}

}  // namespace
