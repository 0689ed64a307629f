// The home page's two carousels in virtual time: ticks, swipes, the put-off after a rest on the
// middle slot, image replacement, pause and resumption.
#include <gtest/gtest.h>

#include <algorithm>

#include "HomeScreenTest.h"
#include "catalogue/HomePageVC.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageLoader.h"

namespace {

using catalogue::HomeCarousel;
using catalogue::HomePageVC;

constexpr double W = 375;

Value banners(int count) {
  Value list = Value::array();
  for (int i = 0; i < count; ++i) {
    list.push_back(
        {{"adv_id", std::to_string(i)}, {"adv_image", "http://127.0.0.1:1/banner" + std::to_string(i) + ".png"}});
  }
  return list;
}

class CarouselTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // No home answer: both carousels cycle through their placeholders.
    app.backend().answer("app/index/index", refused("系统繁忙"));
    launchSignedIn();
    page = app.screenAs<HomePageVC>();
    ASSERT_TRUE(page) << app.outline();
  }

  // The image index the middle slot shows, checked against the placed views.
  static int shown(HomeCarousel& carousel) {
    auto sv = carousel.scrollView();
    EXPECT_EQ(sv->contentOffset(), (ui::Point{W, 0}));
    for (const auto& sub : sv->subviews()) {
      if (sub->frame().x() != W) continue;
      const auto& images = carousel.imageArray();
      auto it = std::find(images.begin(), images.end(), sub);
      return it == images.end() ? -1 : static_cast<int>(it - images.begin());
    }
    return -1;
  }

  // A flick that comes to rest on a slot (0, 1 or 2) of the carousel.
  void swipeTo(HomeCarousel& carousel, int slot) {
    const double velocity = slot == 1 ? 0 : (slot == 2 ? 600 : -600);
    app.drag(carousel.scrollView(), {slot == 1 ? W + 10 : slot * W, 0}, {velocity, 0});
    app.advance(ui::ScrollView::kDecelerationTime);
  }

  std::shared_ptr<HomePageVC> page;
};

TEST_F(CarouselTest, SetUpGivesThreeSlotsOverFivePlaceholders) {
  for (auto* carousel : {&page->topCarousel(), &page->middleCarousel()}) {
    auto sv = carousel->scrollView();
    EXPECT_EQ(sv->contentSize(), (ui::Size{3 * W, sv->frame().height()}));
    EXPECT_TRUE(sv->isPagingEnabled());
    EXPECT_FALSE(sv->showsHorizontalScrollIndicator());
    EXPECT_EQ(carousel->imageArray().size(), 5u);
    for (const auto& image : carousel->imageArray()) EXPECT_EQ(image->image().name(), "Vintrellogo-2");
  }
  EXPECT_EQ(page->TopScrollView()->tag(), 10001);
  EXPECT_EQ(page->middleScrollView()->tag(), 10002);

  sys::clearLoggedLines();
  ui::test::fire(*page->TopScrollView()->gestureRecognizers().front());
  ui::test::fire(*page->middleScrollView()->gestureRecognizers().front());
  const auto lines = sys::loggedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Top :1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "milld :1"), lines.end());
}

TEST_F(CarouselTest, TicksAdvanceEveryIntervalAndWrapAround) {
  // The first appearance resumes both timers: each carousel shows its second image at once.
  EXPECT_EQ(shown(page->topCarousel()), 1);
  EXPECT_EQ(shown(page->middleCarousel()), 1);
  std::vector<int> top, middle;
  for (int step = 1; step <= 42; ++step) {  // half-second steps over 21 seconds
    app.advance(0.5);
    if (step % 6 == 0) top.push_back(shown(page->topCarousel()));
    if (step % 7 == 0) middle.push_back(shown(page->middleCarousel()));
  }
  EXPECT_EQ(top, (std::vector<int>{2, 3, 4, 0, 1, 2, 3}));
  EXPECT_EQ(middle, (std::vector<int>{2, 3, 4, 0, 1, 2}));
  EXPECT_EQ(page->middleCarousel().settings().slideDuration, 0.7);
}

TEST_F(CarouselTest, SwipesMoveEitherWayWithoutMovingTheNextTick) {
  HomeCarousel& top = page->topCarousel();
  swipeTo(top, 2);
  EXPECT_EQ(shown(top), 2);
  swipeTo(top, 0);
  swipeTo(top, 0);
  EXPECT_EQ(shown(top), 0);
  swipeTo(top, 0);
  EXPECT_EQ(shown(top), 4) << "a swipe back from the first image shows the last";
  // Four swipes took 1.2 s; the tick still comes 3.0 s after the first one.
  app.advance(3.0 - 4 * ui::ScrollView::kDecelerationTime - 0.01);
  EXPECT_EQ(shown(top), 4);
  app.advance(0.02);
  EXPECT_EQ(shown(top), 0);
}

TEST_F(CarouselTest, ARestOnTheMiddleSlotPutsTheNextTickOffWhenNoTickCameSinceTheLastRest) {
  HomeCarousel& middle = page->middleCarousel();
  // A tick came at start, so the first rest only clears the tick flag.
  swipeTo(middle, 1);
  EXPECT_FALSE(middle.isTimerUp());
  app.advance(1.0);
  swipeTo(middle, 1);  // rests 1.6 s after the first tick: the next is put off to 3.0 s from now
  EXPECT_EQ(shown(middle), 1);
  app.advance(2.99);
  EXPECT_EQ(shown(middle), 1) << "the tick due at 3.5 s was put off";
  app.advance(0.02);
  EXPECT_EQ(shown(middle), 2);
  EXPECT_TRUE(middle.isTimerUp());
  app.advance(3.4);
  EXPECT_EQ(shown(middle), 2);
  app.advance(0.2);
  EXPECT_EQ(shown(middle), 3) << "later ticks come every 3.5 s again";
}

TEST_F(CarouselTest, FewerBannersThanTheIndexReachedStayInRange) {
  HomeCarousel& top = page->topCarousel();
  app.advance(9.0);
  ASSERT_EQ(shown(top), 4);
  app.backend().answer("app/index/index", ok({{"adv", banners(3)}, {"goods_class", Value::array()}}));
  page->loadHomeData();
  app.runUntilIdle();
  ASSERT_EQ(top.imageArray().size(), 3u);
  EXPECT_LT(top.currentIndex(), 3);
  // The banners show from the next tick, the first banner first.
  app.advance(3.0);
  EXPECT_EQ(shown(top), 0);
  EXPECT_EQ(top.slotIndexes(), (std::array<int, 3>{2, 0, 1}));
  EXPECT_EQ(ui::ImageLoader::requestedURL(*top.imageArray()[0]), "http://127.0.0.1:1/banner0.png");
  EXPECT_EQ(ui::ImageLoader::placeholderName(*top.imageArray()[0]), "Vintrellogo-2");
}

TEST_F(CarouselTest, OneOrTwoBannersPutAPictureInEverySlot) {
  struct Case {
    int count;
    std::array<int, 3> slots;  // previous, current, next after the next tick
  };
  for (const Case& c : {Case{1, {0, 0, 0}}, Case{2, {1, 0, 1}}}) {
    SCOPED_TRACE(c.count);
    app.backend().answer("app/index/index", ok({{"adv", banners(c.count)}, {"goods_class", Value::array()}}));
    page->loadHomeData();
    app.runUntilIdle();
    HomeCarousel& top = page->topCarousel();
    while (top.currentIndex() != c.count - 1) app.advance(3.0);
    app.advance(3.0);
    EXPECT_EQ(top.slotIndexes(), c.slots);
    std::vector<double> xs;
    for (const auto& sub : top.scrollView()->subviews()) {
      auto image = std::dynamic_pointer_cast<ui::ImageView>(sub);
      if (!image) continue;
      xs.push_back(image->frame().x());
      const int index = c.slots[static_cast<int>(image->frame().x() / W)];
      EXPECT_EQ(ui::ImageLoader::requestedURL(*image), "http://127.0.0.1:1/banner" + std::to_string(index) + ".png");
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{0, W, 2 * W}));
  }
}

TEST_F(CarouselTest, TimersPauseWhileThePageIsAwayAndAdvanceOnceOnReturn) {
  selectTab(1);
  app.advance(20);
  EXPECT_EQ(shown(page->topCarousel()), 1);
  EXPECT_EQ(shown(page->middleCarousel()), 1);
  selectTab(0);
  EXPECT_EQ(shown(page->topCarousel()), 2);
  EXPECT_EQ(shown(page->middleCarousel()), 2);
}

TEST_F(CarouselTest, ATickDueDuringADragComesWhenTheDragEnds) {
  HomeCarousel& top = page->topCarousel();
  app.advance(2.9);
  auto sv = page->TopView();
  sv->beginDragging();
  app.advance(0.5);
  EXPECT_EQ(shown(top), 1);
  sv->endDragging({0, 0});
  app.advance(ui::ScrollView::kDecelerationTime);
  EXPECT_EQ(shown(top), 2);
}

}  // namespace
