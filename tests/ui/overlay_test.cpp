/*
 * Checks the progress overlay and the animation helper against a main run loop whose clock only
 * moves when a test advances it. The fixture shows a view controller on the window, builds toasts
 * with one fixed recipe, and finds an overlay by its pointer in the window's overlay list. The
 * tests trace exact times through minimum show time, delayed hides, the fade and removal. They
 * also check which hides the loop's one-shot due time counts, how hiding all overlays drops their
 * pending hides, and when an animation's changes and completion take effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Animation.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TestApi.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class OverlayTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    show(std::make_shared<ui::ViewController>());
  }
  // A text overlay set up as the app's toasts are: at least 0.5 s on screen, hidden with
  // animation after 1.0 s, then removed.
  std::shared_ptr<ui::ProgressHUD> toast(const std::string& text) {
    // The hide is requested at once with a 1.0 s delay, which is longer than the 0.5 s minimum
    // show time, so the delay decides when fading starts; removal follows the fade.
    auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->setDetailsLabelText(text);
    hud->setMinShowTime(0.5);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, 1.0);
    return hud;
  }
  bool onWindow(const std::shared_ptr<ui::ProgressHUD>& hud) const {
    auto all = window->overlays();
    // The match is on the shared pointer, so the check asks about this very overlay and not one
    // with the same text.
    return std::find(all.begin(), all.end(), hud) != all.end();
  }
};

TEST_F(OverlayTest, AToastShowsOneSecondThenFadesAndIsRemoved) {
  auto hud = toast("服务器异常");
  sys::RunLoop::main().advance(0.99);
  EXPECT_TRUE(onWindow(hud));
  EXPECT_FALSE(hud->isFading());
  // At exactly 1.0 s the delayed hide fires and fading begins, but the overlay stays on the window
  // until the fade ends.
  sys::RunLoop::main().advance(0.01);
  EXPECT_TRUE(hud->isFading());
  EXPECT_TRUE(onWindow(hud));
  sys::RunLoop::main().advance(ui::ProgressHUD::fadeDuration);
  EXPECT_FALSE(onWindow(hud));
  ASSERT_TRUE(hud->finishedAt());
  // The 1.3 s is the 1.0 s delay plus one fade; the other timing checks also expect a 0.3 s fade.
  EXPECT_NEAR(*hud->finishedAt() - hud->shownAt(), 1.3, 1e-9);
}

// What waits for one-shot work (the terminal's idle wait) does not wait for a toast to go: it is
// printed once and its fading changes nothing else; a busy indicator's hiding is waited for.
TEST_F(OverlayTest, AToastsHidingIsNoOneShotWorkAndABusyIndicatorsIs) {
  sys::RunLoop& loop = sys::RunLoop::main();
  const double never = std::numeric_limits<double>::infinity();
  auto hud = toast("没有更多商品");
  // Infinity means the loop has no one-shot work due; the toast's pending hide is not counted.
  EXPECT_EQ(loop.nextOneShotDueTime(), never);
  loop.advance(1.0);
  EXPECT_TRUE(hud->isFading());
  EXPECT_EQ(loop.nextOneShotDueTime(), never) << "its fading";
  loop.advance(ui::ProgressHUD::fadeDuration);
  EXPECT_FALSE(onWindow(hud));

  auto busy = ui::ProgressHUD::showHUDAddedTo(window, false);
  busy->hide(true, 1.0);
  // A plain busy overlay hidden with the same 1.0 s delay does count, due exactly one second from
  // now.
  EXPECT_DOUBLE_EQ(loop.nextOneShotDueTime(), clock->now() + 1.0);
}

TEST_F(OverlayTest, MinimumShowTimeHoldsAnEarlyHide) {
  struct Case {
    double minShow, hideAfter, delay;
    bool animated;
    double goneAt;
  };
  const Case cases[] = {
      {0.5, 0.1, 0, false, 0.5},
      {0.5, 0.1, 0, true, 0.8},
      {0.5, 0.6, 0, false, 0.6},
      {0.0, 0.0, 0.2, false, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "min " << c.minShow << " hide at " << c.hideAfter);
    double start = clock->now();
    auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
    hud->setMinShowTime(c.minShow);
    hud->setRemoveFromSuperViewOnHide(true);
    sys::RunLoop::main().advance(c.hideAfter);
    hud->hide(c.animated, c.delay);
    // Five seconds is well past every expected removal time, so each case has finished before the
    // check.
    sys::RunLoop::main().advance(5);
    ASSERT_TRUE(hud->finishedAt());
    EXPECT_NEAR(*hud->finishedAt() - start, c.goneAt, 1e-9);
    EXPECT_FALSE(onWindow(hud));
  }
}

TEST_F(OverlayTest, EachToastIsItsOwnOverlayAndHideAllRemovesThemAtOnce) {
  auto busy = ui::ProgressHUD::showHUDAddedTo(window, false);
  busy->setDetailsLabelText("正在请求数据...");
  sys::RunLoop::main().advance(0.2);
  auto first = toast("请求失败");
  auto second = toast("服务器异常");
  EXPECT_EQ(ui::test::overlays(*window).size(), 3u);
  // A non-animated hide of every overlay removes all three at the same moment, toasts included.
  ui::ProgressHUD::hideAllHUDsForView(window, false);
  EXPECT_TRUE(ui::test::overlays(*window).empty());
  // Their pending hides are dropped with them.
  sys::RunLoop::main().advance(2);
  EXPECT_EQ(ui::ProgressHUD::history().size(), 3u);
  // History keeps all three overlays in the order they were shown, so entry 1 is the first toast.
  EXPECT_EQ(ui::ProgressHUD::history()[1]->detailsLabelText(), "请求失败");
}

TEST_F(OverlayTest, AnimationsApplyAtOnceAndCompleteOnTheClock) {
  auto v = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
  bool done = false;
  ui::animate(
      0.3,
      [&] {
        v->setFrame({0, 100, 10, 10});
      },
      [&](bool) { done = true; }, ui::AnimationCurve::EaseInOut);
  // The block's changes are applied synchronously, so the final frame is visible before any time
  // passes.
  EXPECT_EQ(v->frame(), (ui::Rect{0, 100, 10, 10}));
  sys::RunLoop::main().advance(0.29);
  EXPECT_FALSE(done);
  // The completion runs only once the clock reaches the full 0.3 s duration.
  sys::RunLoop::main().advance(0.01);
  EXPECT_TRUE(done);
  ASSERT_EQ(ui::recordedAnimations().size(), 1u);
  EXPECT_EQ(ui::recordedAnimations()[0].duration, 0.3);
  EXPECT_EQ(ui::recordedAnimations()[0].curve, ui::AnimationCurve::EaseInOut);
}

}  // namespace
