// The order centre: the title strip, its marker, the paged area and its four lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrderScreenTest.h"
#include "platform/ui/Button.h"
#include "shopping/AllShopVC.h"
#include "shopping/AllShopViewController.h"
#include "shopping/OrderDetailsVC.h"
#include "shopping/WaitGetVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "shopping/WaitSendVC.h"

namespace {

using shopping::AllShopViewController;

class OrderCentreTest : public OrderScreenTest {
 protected:
  // All expected frames assume a 320-point-wide screen and, for heights, a 568-point-high one.
  static constexpr double W = 320;

  std::shared_ptr<AllShopViewController> openCentre() { return open(std::make_shared<AllShopViewController>()); }

  // Tags of the selected titles, and the normal-state colours of the titles in order.
  static std::vector<int> selectedTags(const AllShopViewController& centre) {
    std::vector<int> out;
    for (const auto& v : centre.headView()->subviews()) {
      auto b = std::dynamic_pointer_cast<ui::Button>(v);
      if (b && b->isSelected()) out.push_back(b->tag());
    }
    return out;
  }
  // Titles are tagged 1000 plus their index, so the title at index 2 has tag 1002.
  static std::shared_ptr<ui::Button> title(const AllShopViewController& centre, int i) {
    return centre.headView()->viewWithTag<ui::Button>(1000 + i);
  }
};

TEST_F(OrderCentreTest, AFreshCentreSelectsTheFirstTitleAndLoadsAllFourLists) {
  auto centre = openCentre();
  EXPECT_EQ(centre->title(), "全部订单");
  EXPECT_EQ(centre->dataArray(), (std::vector<std::string>{"全部", "待付款", "待发货", "待收货"}));
  EXPECT_EQ(centre->headView()->frame(), ui::Rect(0, 64, W, 30));
  for (int i = 0; i < 4; ++i) {
    auto b = title(*centre, i);
    ASSERT_TRUE(b);
    // Each title takes a quarter of the width. Title 2, for example, starts at x 160 and is 80
    // wide.
    EXPECT_EQ(b->frame(), ui::Rect(i * W / 4, 0, W / 4, 27));
    EXPECT_EQ(b->title(), centre->dataArray()[static_cast<size_t>(i)]);
    EXPECT_EQ(b->titleColor(ui::ControlState::Selected), ui::Color::fromRGB255(247, 92, 32));
  }
  EXPECT_EQ(selectedTags(*centre), (std::vector<int>{1000}));
  // The marker starts 18 points in and is (320 - 140) / 4 = 45 wide, just under the 27-point
  // titles.
  EXPECT_EQ(centre->lineView()->frame(), ui::Rect(18, 28, (W - 140) / 4, 2));
  auto scroll = centre->allShopScrollView();
  // The paged area starts below the 64-point bar and the 30-point strip, at y 94. Its content
  // holds four pages side by side.
  EXPECT_EQ(scroll->frame(), ui::Rect(0, 94, W, 568 - 84));
  EXPECT_EQ(scroll->contentSize(), (ui::Size{4 * W, 568 - 84}));
  EXPECT_TRUE(scroll->isPagingEnabled());

  std::vector<std::string> filters;
  for (const auto& f : sent("app/User/my_order")) filters.push_back(f.at("order_state"));
  std::sort(filters.begin(), filters.end());  // sent at once, they may arrive in any order
  // The empty filter is the "all" list, and 10, 20 and 30 belong to the other three lists.
  EXPECT_EQ(filters, (std::vector<std::string>{"", "10", "20", "30"}));
  // The second list's view sits one page to the right inside the paged area.
  EXPECT_EQ(centre->allWaitePayVC()->view()->frame(), ui::Rect(W, 0, W, 568 - 84));
  EXPECT_EQ(centre->allWaiteGetVC()->tableView()->frame().height(), 568 - 94);
  EXPECT_FALSE(centre->allShopVC()->dataArray().empty());
}

TEST_F(OrderCentreTest, ATitleTapScrollsToItsPageAndTheMarkerFollows) {
  auto centre = openCentre();
  // A title tap scrolls straight to that page, 2 × 320 = 640 here, and recolours the titles. It
  // also moves the marker to 160 + 18 = 178.
  app.tap(title(*centre, 2));
  EXPECT_EQ(centre->allShopScrollView()->contentOffset().x, 2 * W);
  EXPECT_EQ(selectedTags(*centre), (std::vector<int>{1002}));
  EXPECT_EQ(title(*centre, 2)->titleColor(), ui::Color::fromRGB255(0, 140, 255));
  EXPECT_EQ(title(*centre, 0)->titleColor(), ui::Color::black());
  EXPECT_EQ(centre->lineView()->frame().origin.x, 2 * W / 4 + 18);
  // Once the scroll animation's time has passed, the selection stays on the tapped title.
  app.advance(0.3);
  EXPECT_EQ(selectedTags(*centre), (std::vector<int>{1002}));
}

TEST_F(OrderCentreTest, SwipingMovesTheSelectionAndOverdraggingTheFirstPageSelectsNone) {
  auto centre = openCentre();
  auto scroll = centre->allShopScrollView();
  app.drag(scroll, {W + 40, 0});  // a third of the way into the second page and beyond: settles on it
  app.advance(0.3);
  EXPECT_EQ(scroll->contentOffset().x, W);
  EXPECT_EQ(selectedTags(*centre), (std::vector<int>{1001}));
  EXPECT_EQ(centre->lineView()->frame().origin.x, W / 4 + 18);

  // Dragging past the left edge to -30 leaves no title selected. Releasing settles back at 0 and
  // selects the first title again.
  scroll->beginDragging();
  scroll->dragTo({-30, 0});
  EXPECT_TRUE(selectedTags(*centre).empty());
  scroll->endDragging({0, 0});
  app.advance(0.3);
  EXPECT_EQ(scroll->contentOffset().x, 0);
  EXPECT_EQ(selectedTags(*centre), (std::vector<int>{1000}));
}

TEST_F(OrderCentreTest, ReturningFromAnOrderDetailReloadsAllFourLists) {
  auto centre = openCentre();
  // Tapping the first order's section header opens its detail on the centre's own navigation
  // stack.
  app.tap(centre->allShopVC()->tableView()->headerViewForSection(0));
  ASSERT_TRUE(app.screenAs<shopping::OrderDetailsVC>()) << app.outline();
  EXPECT_EQ(app.screen()->navigationController(), centre->navigationController());
  app.runUntilIdle();
  // The detail's own loading is let finish and then forgotten, so only the reload after going back
  // is counted.
  app.backend().clearRequests();
  app.tap("leftNavBtn");
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), centre);
  EXPECT_EQ(app.requestsTo("app/User/my_order").size(), 4u);
}

}  // namespace
