// The home page: its two requests, tiles, discount block, best goods, strip, grid, search and the
// page's content height.
#include <gtest/gtest.h>

#include "HomeScreenTest.h"
#include "catalogue/BestGoodsCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/HomeCollectionViewCell.h"
#include "catalogue/HomePageVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "catalogue/SpecitalViewTableViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/LoginVC.h"
#include "testing/ViewLookup.h"

namespace {

using catalogue::HomePageVC;

// Builds count category entries numbered from 1, each with gc_id 10 plus its number, so a count of
// 5 ends with gc_id "15"; a count of 0 gives an empty array.
Value classes(int count) {
  Value list = Value::array();
  for (int i = 1; i <= count; ++i) {
    list.push_back({{"gc_id", std::to_string(10 + i)},
                    {"gc_name", "分类" + std::to_string(i)},
                    {"gc_image", "http://127.0.0.1:1/c" + std::to_string(i) + ".png"}});
  }
  return list;
}

// A successful home answer: one advert, discountCount discount goods numbered from 1, classCount
// categories, two goods from 40, four strip goods from 20 and the caller's best goods; the
// starting numbers keep each section's goods apart in the assertions.
Value homeAnswer(int classCount, int discountCount, Value superior) {
  return HomeScreenTest::ok({{"adv", {{{"adv_id", "1"}, {"adv_image", "http://127.0.0.1:1/a1.png"}}}},
                             {"discount", HomeScreenTest::goodsList(1, discountCount)},
                             {"goods_class", classes(classCount)},
                             {"recommend_adv_goods", HomeScreenTest::goodsList(40, 2)},
                             {"special", HomeScreenTest::goodsList(20, 4)},
                             {"superior", std::move(superior)}});
}

// Grid goods are numbered from 60, so the grid's third item is goods 62.
Value recommendAnswer(int count) {
  return HomeScreenTest::ok({{"recommend_goods", HomeScreenTest::goodsList(60, count)}});
}

class HomeTest : public HomeScreenTest {
 protected:
  // Null when the current screen is not the home page; tagged relies on that.
  std::shared_ptr<HomePageVC> home() { return app.screenAs<HomePageVC>(); }

  template <class T>
  std::shared_ptr<T> tagged(int tag) {
    auto page = home();
    return page ? page->view()->viewWithTag<T>(tag) : nullptr;
  }

  // A fling on the page: a drag that ends moving, so the page decelerates.
  void flingPage(double toY) {
    // advance gives the deceleration a second to end, and runUntilIdle then delivers any request
    // that its end sends.
    app.drag("TopView", {0, toY}, {0, 800});
    app.advance(1);
    app.runUntilIdle();
  }
};

TEST_F(HomeTest, PageHeightIsTheSameWhicheverAnswerArrivesLast) {
  // The recommended goods come first; the best goods that the formula also counts come later.
  app.backend().hold("app/index/index");
  launchSignedIn();
  ASSERT_TRUE(home()) << app.outline();
  ASSERT_EQ(app.backend().heldCount("app/index/index"), 1);
  ASSERT_EQ(app.requestsTo("app/index/recommend_goods").size(), 1u);
  app.backend().release("app/index/index");
  app.runUntilIdle();
  // On a base of 949, the demo's three best goods add 3 × 96 and its ten recommended goods fill
  // five grid rows of 202.5 at width 375.
  EXPECT_EQ(home()->TopView()->contentSize(), (ui::Size{375, 949 + 3 * 96 + 5 * 202.5}));
}

TEST_F(HomeTest, FirstAppearanceAsksForTheHomeListsAndTenRecommendedGoods) {
  launchSignedIn();
  ASSERT_TRUE(home()) << app.outline();
  // The home request carries no parameters; the recommended one asks for page 1 of ten goods for
  // the signed-in buyer.
  EXPECT_EQ(sent("app/index/index"), (std::vector<std::map<std::string, std::string>>{{}}));
  EXPECT_EQ(sent("app/index/recommend_goods"),
            (std::vector<std::map<std::string, std::string>>{
                {{"buyer_id", demo::demoAccount().userId}, {"page", "1"}, {"page_num", "10"}}}));
  EXPECT_TRUE(home()->navigationController()->isNavigationBarHidden());
  EXPECT_TRUE(home()->prefersStatusBarHidden());
  // The demo's ten recommended goods and three best goods set the page's height once they are there.
  EXPECT_EQ(home()->TopView()->contentSize(), (ui::Size{375, 949 + 3 * 96 + 5 * 202.5}));

  // Both lists are there: the page never asks again.
  selectTab(1);
  // Leaving for another tab and coming back makes the page appear again, but with both lists
  // filled neither request is repeated.
  selectTab(0);
  EXPECT_EQ(app.requestsTo("app/index/index").size(), 1u);
  EXPECT_EQ(app.requestsTo("app/index/recommend_goods").size(), 1u);
}

TEST_F(HomeTest, TilesAndDiscountBlocksWithFewerEntriesThanSlotsKeepTheirContent) {
  // Five categories and two discount goods leave tiles 5 onward and discount slots 2 and 3 empty.
  app.backend().answer("app/index/index", homeAnswer(5, 2, goodsList(30, 1)));
  launchSignedIn();
  auto page = home();
  ASSERT_TRUE(page);
  auto tiles = page->goods_classView();
  for (int i = 0; i < HomePageVC::kTileCount; ++i) {
    SCOPED_TRACE(i);
    auto label = tiles->viewWithTag<ui::Label>(HomePageVC::kTileLabelTag + i);
    auto image = tiles->viewWithTag<ui::ImageView>(HomePageVC::kTileImageTag + i);
    ASSERT_TRUE(label && image);
    // Filled tiles show the category names in order; empty tiles get blank text and keep the
    // placeholder image checked below.
    EXPECT_EQ(label->text(), i < 5 ? "分类" + std::to_string(i + 1) : "");
    if (i >= 5) {
      EXPECT_EQ(image->image().name(), "1.png");
    }
  }
  EXPECT_EQ(tagged<ui::Label>(HomePageVC::kDiscountSloganTag)->text(), "特价1");
  const std::vector<std::pair<std::string, std::string>> blocks = {{"商品1", "1.80"},
                                                                   {"商品2", "2.80"},
                                                                   {"", ""},
                                                                   {"", ""}};
  for (int i = 0; i < HomePageVC::kDiscountCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tagged<ui::Label>(HomePageVC::kDiscountNameTag + i)->text(), blocks[i].first);
    EXPECT_EQ(tagged<ui::Label>(HomePageVC::kDiscountPriceTag + i)->text(), blocks[i].second);
  }
  EXPECT_EQ(tagged<ui::ImageView>(HomePageVC::kDiscountImageTag)->contentMode(), ui::ContentMode::ScaleAspectFit);

  // Taps on the empty slots open nothing; filled ones open the goods list or the detail page.
  app.tap(HomePageVC::kTileButtonTag + 6);
  app.tap(HomePageVC::kDiscountButtonTag + 3);
  EXPECT_EQ(app.screen(), page);
  // Tile 4 holds the fifth category, whose gc_id is 10 + 5, hence "15" and no keyword.
  app.tap(HomePageVC::kTileButtonTag + 4);
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  EXPECT_EQ(list->gc_id(), "15");
  EXPECT_EQ(list->goods_name(), "");
  EXPECT_TRUE(list->hidesBottomBarWhenPushed());
  list->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();
  // Discount slot 1 holds the second discount goods, so its detail page gets commonid "2".
  app.tap(HomePageVC::kDiscountButtonTag + 1);
  auto details = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(details) << app.outline();
  EXPECT_EQ(details->goods_commonid(), "2");
}

TEST_F(HomeTest, NineCategoriesFillEightTiles) {
  // Nine categories against the tiles: tile 7 shows the eighth name, while the page keeps all nine
  // in its list.
  app.backend().answer("app/index/index", homeAnswer(9, 4, goodsList(30, 1)));
  launchSignedIn();
  auto tiles = home()->goods_classView();
  EXPECT_EQ(tiles->viewWithTag<ui::Label>(HomePageVC::kTileLabelTag + 7)->text(), "分类8");
  EXPECT_EQ(home()->goods_class().size(), 9u);
}

TEST_F(HomeTest, BestGoodsRowsShowPriceSalesAndStarsCutToTheRating) {
  // Ratings of 5, 3.5 and a non-numeric text give a full, a partial and an empty gold bar.
  Value superior = Value::array();
  superior.push_back(goods(1, "5"));
  superior.push_back(goods(2, "3.5"));
  superior.push_back(goods(3, "好评"));
  app.backend().answer("app/index/index", homeAnswer(8, 4, superior));
  launchSignedIn();
  auto page = home();
  auto table = page->bestGoodsTab();
  EXPECT_EQ(table->tag(), HomePageVC::kBestGoodsTableTag);
  // Three rows of 96 give the height of 288, shared by the table, its container and the height
  // constraint.
  EXPECT_EQ(table->frame(), (ui::Rect{0, 959, 375, 288}));
  EXPECT_EQ(page->bestGoodsView()->frame(), (ui::Rect{0, 959, 375, 288}));
  EXPECT_EQ(page->bestGoodsViewHeight()->constant, 288);
  EXPECT_FALSE(page->bestGoodsView()->isHidden());

  // The gold width grows by 16.8 per rating point: 5 gives 84, 3.5 gives 58.8 and the non-numeric
  // rating gives 0.
  const std::vector<double> widths = {84, 58.8, 0};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    auto cell = std::dynamic_pointer_cast<catalogue::BestGoodsCell>(table->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    // Row n shows price ¥n.80 and sales 7 × n, taken from goods n.
    EXPECT_EQ(cell->goods_price()->text(), "¥" + std::to_string(row + 1) + ".80");
    EXPECT_EQ(cell->goods_salenum()->text(), std::to_string((row + 1) * 7));
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    ASSERT_EQ(cell->startView()->subviews().size(), 2u);
    // Gold over grey with clipping cuts the gold image to the rating's width instead of squeezing
    // it.
    auto grey = shoptest::findImage(*cell->startView(), "星星灰.png");
    auto gold = shoptest::findImage(*cell->startView(), "星星.png");
    ASSERT_TRUE(grey);
    ASSERT_TRUE(gold);
    EXPECT_EQ(cell->startView()->subviews().back(), gold) << "the rating is drawn over the grey stars";
    EXPECT_TRUE(gold->clipsToBounds());
    EXPECT_NEAR(gold->frame().width(), widths[row], 1e-4);
  }
  // A reload hands the rows out again: they keep one pair of star views each.
  page->refreshView();
  auto cell = std::dynamic_pointer_cast<catalogue::BestGoodsCell>(table->cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(cell->startView()->subviews().size(), 2u);

  // Selecting the second row opens goods 2.
  ui::test::selectRow(table, 0, 1);
  app.runUntilIdle();
  auto details = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->goods_commonid(), "2");
}

TEST_F(HomeTest, StripAndGridShowTheirGoodsAndOpenTheGoodsIdNotTheCommonId) {
  app.backend().answer("app/index/index", homeAnswer(8, 4, goodsList(30, 2)));
  app.backend().answer("app/index/recommend_goods", recommendAnswer(3));
  app.backend().answer("app/goods/detail_url", ok({{"goods_detail_url", "127.0.0.1:1/detail"}}));
  launchSignedIn();
  auto page = home();
  auto strip = page->specialTableView();
  EXPECT_EQ(strip->tag(), HomePageVC::kSpecialTableTag);
  // The strip is a table turned a quarter-turn anticlockwise, so its 375-point height runs across
  // the screen and its rows, 187.5 each (half the width), sit side by side.
  EXPECT_EQ(strip->bounds().size, (ui::Size{107, 375}));
  EXPECT_NEAR(strip->transform().rotationAngle(), -M_PI / 2, 1e-9);
  auto stripCell =
      std::dynamic_pointer_cast<catalogue::SpecitalViewTableViewCell>(strip->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(stripCell);
  EXPECT_EQ(strip->rectForRowAtIndexPath({0, 1}).height(), 187.5);
  // Each cell's content turns back a quarter-turn so its text reads upright.
  EXPECT_NEAR(stripCell->contentView()->transform().rotationAngle(), M_PI / 2, 1e-9);
  EXPECT_EQ(stripCell->describeLabel()->text(), "商品21");
  EXPECT_EQ(stripCell->priceLabel()->text(), "¥21.80");

  auto grid = page->collectionView();
  ASSERT_EQ(grid->numberOfItemsInSection(0), 3);
  // Two items per row at width 375: 5-point outer margins and a 10-point gap give 5 + 177.5 + 10 +
  // 177.5 + 5, so the second item starts at 192.5.
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}), (ui::Rect{192.5, 5, 177.5, 187.5}));
  auto item = std::dynamic_pointer_cast<catalogue::HomeCollectionViewCell>(grid->cellForItemAtIndexPath({0, 2}));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->goods_name()->text(), "商品62");
  EXPECT_EQ(item->goods_price()->text(), "¥62.80");

  ui::test::selectRow(strip, 0, 1);
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<catalogue::ShopingDetailsVC>());
  // Strip row 1 holds goods 21, and that number is what the detail page receives.
  EXPECT_EQ(app.screenAs<catalogue::ShopingDetailsVC>()->goods_commonid(), "21");
  // The tapped strip row is deselected once the detail page opens.
  EXPECT_FALSE(strip->indexPathForSelectedRow());
  app.screen()->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();
  ui::test::selectItem(grid, 0, 2);
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<catalogue::ShopingDetailsVC>());
  // Grid item 2 is goods 62; the grid clears its selection as well.
  EXPECT_EQ(app.screenAs<catalogue::ShopingDetailsVC>()->goods_commonid(), "62");
  EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
}

TEST_F(HomeTest, SearchOpensTheGoodsListWithTheTypedKeywordOrWithNone) {
  launchSignedIn();
  // With an empty field the search button opens the goods list with no keyword and no category.
  app.tap("searchButClick:");
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  EXPECT_EQ(list->goods_name(), "");
  EXPECT_EQ(list->gc_id(), "");
  list->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();

  app.type("searchTextField", "大米");
  app.returnKey("searchTextField");
  EXPECT_TRUE(app.screenAs<HomePageVC>()) << "the return key searches nothing";
  // The button passes whatever has been typed on as goods_name.
  app.tap("searchButClick:");
  list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->goods_name(), "大米");
}

TEST_F(HomeTest, ContentHeightFollowsTheBestGoodsAndTheGridRows) {
  struct Case {
    int recommended, best;
    double width, height;
  };
  // Each height is a base of 949 with recommended goods, or 927 without, plus 96 per best goods,
  // plus ceil(recommended / 2) rows of width / 2 + 15: 202.5 at 375 and 175 at 320.
  const Case cases[] = {
      {10, 3, 375, 949 + 288 + 5 * 202.5},  // 2249.5
      {9, 3, 375, 2249.5},                  // nine goods still make five rows
      {10, 0, 320, 949 + 5 * 175},
      {0, 3, 375, 927 + 288},
      {0, 0, 414, 927},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.recommended) + " goods, " + std::to_string(c.best) + " best, W " +
                 std::to_string(c.width));
    // A fresh harness for each case, because the screen size has to be set before launch.
    shoptest::AppHarness harness;
    demo::installDemo(harness.backend());
    harness.setScreenSize(c.width, 736);
    harness.backend().answer("app/index/index", homeAnswer(8, 4, goodsList(30, c.best)));
    harness.backend().answer("app/index/recommend_goods", recommendAnswer(c.recommended));
    launchSignedIn(harness);
    auto page = harness.screenAs<HomePageVC>();
    ASSERT_TRUE(page);
    // The page height is only settled once a drag ends and the page decelerates.
    harness.drag("TopView", {0, 300}, {0, 800});
    harness.advance(1);
    EXPECT_DOUBLE_EQ(page->TopView()->contentSize().height, c.height);
    EXPECT_EQ(page->TopView()->contentSize().width, c.width);
  }
}

TEST_F(HomeTest, RecommendedGoodsArrivingAfterADecelerationResizeThePage) {
  app.backend().answer("app/index/index", homeAnswer(8, 4, goodsList(30, 2)));
  // The first recommended request is refused, so the grid starts empty.
  app.backend().answer("app/index/recommend_goods", refused("暂无推荐"));
  launchSignedIn();
  auto page = home();
  flingPage(300);
  // With no grid the height is the base of 927 plus two best goods at 96 each.
  EXPECT_EQ(page->TopView()->contentSize().height, 927 + 192);

  // Pulled up more than 20 points past the end: the grid is asked for again and arrives.
  app.backend().answer("app/index/recommend_goods", recommendAnswer(10));
  // end is the largest scroll offset; dragging to 30 beyond it passes the 20-point threshold.
  const double end = page->TopView()->contentSize().height - page->TopView()->frame().height();
  app.drag("TopView", {0, end + 30});
  app.advance(1);
  app.runUntilIdle();
  ASSERT_EQ(app.requestsTo("app/index/recommend_goods").size(), 2u);
  EXPECT_EQ(page->recommend_goods().size(), 10u);
  // The grid swaps the base of 927 for 949 and adds five rows of 202.5.
  EXPECT_DOUBLE_EQ(page->TopView()->contentSize().height, 949 + 192 + 5 * 202.5);
}

TEST_F(HomeTest, DragsEndingOnACarouselOrShortOfTheEndAskNothing) {
  app.backend().answer("app/index/recommend_goods", refused("暂无推荐"));
  launchSignedIn();
  // A horizontal drag on the carousel and a short vertical drag on the page both end without
  // sending a request, so only the launch request remains.
  app.drag("TopScrollView", {750, 0});
  app.advance(1);
  app.drag("TopView", {0, 100});
  app.advance(1);
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/index/recommend_goods").size(), 1u);
}

TEST_F(HomeTest, ASecondHomeAnswerReplacesTheListsInsteadOfDoublingThem) {
  // The first answer brings no categories, so the next appearance asks again.
  Value first = homeAnswer(0, 4, goodsList(30, 2));
  app.backend().answer("app/index/index", first);
  launchSignedIn();
  EXPECT_EQ(home()->discount().size(), 4u);
  app.backend().answer("app/index/index", homeAnswer(3, 4, goodsList(30, 2)));
  selectTab(1);
  selectTab(0);
  auto page = home();
  // The second appearance asks again, and every list holds only the second answer's entries: four
  // discount goods rather than eight, and two best goods rather than four.
  ASSERT_EQ(app.requestsTo("app/index/index").size(), 2u);
  EXPECT_EQ(page->goods_class().size(), 3u);
  EXPECT_EQ(page->discount().size(), 4u);
  EXPECT_EQ(page->superior().size(), 2u);
  EXPECT_EQ(page->adv().size(), 1u);
  EXPECT_EQ(page->bestGoodsTab()->numberOfRowsInSection(0), 2);
}

TEST_F(HomeTest, EmptyBestGoodsHideTheirPart) {
  // An empty best-goods array hides their container and collapses both its frame and its
  // constraint to zero height.
  app.backend().answer("app/index/index", homeAnswer(8, 4, Value::array()));
  launchSignedIn();
  auto page = home();
  EXPECT_TRUE(page->bestGoodsView()->isHidden());
  EXPECT_EQ(page->bestGoodsView()->frame(), (ui::Rect{0, 959, 375, 0}));
  EXPECT_EQ(page->bestGoodsViewHeight()->constant, 0);
}

TEST_F(HomeTest, RefusedAnswersKeepTheListsAndHackerPresentsTheLogin) {
  // A refused home answer leaves the categories empty and shows no toast.
  app.backend().answer("app/index/index", refused("系统繁忙"));
  launchSignedIn();
  EXPECT_TRUE(home()->goods_class().empty());
  EXPECT_TRUE(app.toastTexts().empty());

  // The refusal text "Hacker!" instead puts up the login screen and clears the stored user id.
  app.backend().answer("app/index/index", refused("Hacker!"));
  selectTab(1);
  selectTab(0);
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().user_id().is_null());
}

}  // namespace
