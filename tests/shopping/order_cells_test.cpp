// The multi-goods row's sideways strip: its geometry, its rows, reuse and taps.
#include <gtest/gtest.h>

#include <numbers>

#include "OrderScreenTest.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/ImageLoader.h"
#include "shopping/AllShopVC.h"
#include "shopping/OrderCells.h"
#include "testing/ViewLookup.h"

namespace {

using shopping::MenyGoodsCell;

// This fixture adds a reader for the multi-goods strip cell of an order list section.
class OrderCellsTest : public OrderScreenTest {
 protected:
  // The strip is row 0 of the given section. The result is null when that row is not a
  // MenyGoodsCell.
  std::shared_ptr<MenyGoodsCell> stripOf(shopping::OrderListVC& screen, int section) {
    return std::dynamic_pointer_cast<MenyGoodsCell>(
        screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
  }
};

TEST_F(OrderCellsTest, TheStripLiesAcrossTheRowAndReachesFiftyPointsBeyondIt) {
  app.backend().answer("app/User/my_order", page({order("M", 10, 3)}));
  auto screen = open(std::make_shared<shopping::AllShopVC>());
  auto cell = stripOf(*screen, 0);
  ASSERT_TRUE(cell);
  auto back = cell->backView();
  auto strip = cell->specialTableView();
  EXPECT_EQ(strip->superview(), back);
  // The strip is turned a quarter turn back so that its rows run sideways. It is 70 high, 50
  // points wider than its backing view, and centred on that view vertically.
  EXPECT_NEAR(strip->transform().rotationAngle(), -std::numbers::pi / 2, 1e-9);
  const ui::Rect frame = strip->frame();
  EXPECT_NEAR(frame.origin.x, 0, 1e-9);
  EXPECT_NEAR(frame.size.width, back->frame().width() + 50, 1e-9);
  EXPECT_NEAR(frame.size.height, 70, 1e-9);
  EXPECT_NEAR(frame.origin.y + frame.size.height / 2, back->frame().height() / 2, 1e-9);
  EXPECT_FALSE(strip->showsVerticalScrollIndicator());

  // Three images, 77 points apart along the strip, each turned back upright.
  ASSERT_EQ(strip->numberOfRowsInSection(0), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each row is 77 long along the strip, so rows 0, 1 and 2 start at 0, 77 and 154.
    EXPECT_EQ(strip->rectForRowAtIndexPath(ui::IndexPath::forRow(i, 0)).origin.y, 77.0 * i);
    auto row = strip->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "Indentifier");
    // Each row's content is turned a quarter turn forward, undoing the strip's rotation so the
    // 60-point image stands upright.
    EXPECT_NEAR(row->contentView()->transform().rotationAngle(), std::numbers::pi / 2, 1e-9);
    ASSERT_EQ(row->contentView()->subviews().size(), 1u);
    auto image = shoptest::findKind<ui::ImageView>(*row->contentView());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), ui::Rect(7, 5, 60, 60));
    EXPECT_EQ(ui::ImageLoader::requestedURL(*image), "http://127.0.0.1:1/g" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(ui::ImageLoader::placeholderName(*image), "商品默认图");
  }

  // Selecting the strip's second row opens that goods' details with common id 2. The details are
  // pushed on the order list's own navigation stack.
  app.selectRow("specialTableView", 0, 1);
  auto goods = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(goods) << app.outline();
  EXPECT_EQ(goods->goods_commonid(), "2");
  EXPECT_EQ(goods->navigationController(), screen->navigationController());
}

TEST_F(OrderCellsTest, AReusedStripShowsOnlyItsNewOrdersGoods) {
  auto cell = MenyGoodsCell::create({});
  shopping::OrderGoods three, one;
  // The goods ids are 0, 1 and 2, and the one-goods list holds only the third of them.
  for (int i = 0; i < 3; ++i) three.push_back(shopping::AllGoodsOrders::modelWithDic(Value{{"goods_id", i}}));
  one.push_back(three[2]);
  cell->modelWithArray(three);
  EXPECT_EQ(cell->specialTableView()->numberOfRowsInSection(0), 3);
  // A second modelWithArray replaces the goods rather than adding to them, so the strip drops from
  // three rows to one.
  cell->modelWithArray(one);
  EXPECT_EQ(cell->dataMutArray().size(), 1u);
  EXPECT_EQ(cell->specialTableView()->numberOfRowsInSection(0), 1);
  EXPECT_FALSE(cell->specialTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
  // Asked for a row beyond its goods (a stale index), the strip shows an empty row and a tap opens nothing.
  auto stale = cell->cellForRowAtIndexPath(*cell->specialTableView(), ui::IndexPath::forRow(2, 0));
  auto staleImage = shoptest::findKind<ui::ImageView>(*stale->contentView());
  ASSERT_TRUE(staleImage);
  EXPECT_TRUE(ui::ImageLoader::requestedURL(*staleImage).empty());
  // The call is made only to show that it returns; no expectation follows it.
  cell->didSelectRow(*cell->specialTableView(), ui::IndexPath::forRow(2, 0));
}

}  // namespace
