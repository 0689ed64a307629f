// The categories tab (and its variant HomeClassifyVC): the class list, the highlight, the
// second-level classes with their goods, the insets per screen width, and the road to the
// goods list.
#include <gtest/gtest.h>

#include "HomeScreenTest.h"
#include "catalogue/ClassifyCollectionCell.h"
#include "catalogue/ClassifyTabCell.h"
#include "catalogue/ClassifyVC.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/HeadCollectionReusableView.h"
#include "catalogue/HomeClassifyVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/NavigationController.h"
#include "shell/LoginVC.h"

namespace {

using catalogue::ClassifyTabCell;
using catalogue::ClassifyVC;
using Fields = std::map<std::string, std::string>;
using Request = shoptest::FakeBackend::Request;

// lit() counts a row as picked only when its flag view's background equals kOrange exactly, and
// then expects the title in kOrange, otherwise in kDark.
const ui::Color kOrange = ui::Color::fromRGB255(255, 135, 31);
const ui::Color kDark = ui::Color::fromRGB255(36, 37, 38);

class CategoriesTest : public HomeScreenTest {
 protected:
  // Clearing requests after launch drops the home tab's traffic, so sent() and requestsTo() then
  // hold only what the categories tab asks on its first appearance.
  std::shared_ptr<ClassifyVC> openCategories() {
    launchSignedIn();
    app.backend().clearRequests();
    selectTab(1);
    auto page = app.screenAs<ClassifyVC>();
    // EXPECT_TRUE does not stop the test, so the caller may get a null page back.
    EXPECT_TRUE(page) << app.outline();
    return page;
  }

  // Whether the left row shows the picked-class flag (null when the row is off screen).
  static std::optional<bool> lit(ui::TableView& table, int row) {
    auto cell = std::dynamic_pointer_cast<ClassifyTabCell>(table.cellForRowAtIndexPath({0, row}));
    if (!cell) return std::nullopt;
    // An unlit row must also have a white flag, so a flag in any third colour fails the test
    // instead of reading as unlit.
    const bool on = cell->selectFlagView()->backgroundColor() == kOrange;
    EXPECT_EQ(cell->titleLabel()->textColor(), on ? kOrange : kDark);
    if (!on) {
      EXPECT_EQ(cell->selectFlagView()->backgroundColor(), ui::Color::white());
    }
    return on;
  }
  static std::vector<bool> flags(ui::TableView& table) {
    std::vector<bool> out;
    // value_or(false) counts a row that is off screen as unlit, so flags() only tells lit rows
    // apart while all rows are on screen.
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) out.push_back(lit(table, row).value_or(false));
    return out;
  }

  static std::vector<std::string> headers(ui::CollectionView& view) {
    std::vector<std::string> out;
    for (int s = 0; s < view.numberOfSections(); ++s) {
      auto head = std::dynamic_pointer_cast<catalogue::HeadCollectionReusableView>(
          view.supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, s));
      // A missing header, or one of another type, shows as "?", so the comparison fails and names
      // the section instead of skipping it.
      out.push_back(head ? head->headLab()->text() : "?");
    }
    return out;
  }
};

TEST_F(CategoriesTest, FirstAppearanceHighlightsTheFirstClassAndShowsItsSecondLevelClasses) {
  auto page = openCategories();
  EXPECT_EQ(page->title(), "分类");
  EXPECT_TRUE(page->navigationController()->isNavigationBarHidden());
  EXPECT_FALSE(page->automaticallyAdjustsScrollViewInsets());
  // Exactly one class-list request, carrying no fields of its own.
  EXPECT_EQ(sent("app/goods/g_class"), std::vector<Fields>{{}});
  // The second-level classes are asked for the first class, whose id is 1.
  EXPECT_EQ(sent("app/goods/second_class"), (std::vector<Fields>{{{"gc_id", "1"}}}));

  auto table = page->classifyTab();
  EXPECT_EQ(flags(*table), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 36);
  auto first = std::dynamic_pointer_cast<ClassifyTabCell>(table->cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(first->titleLabel()->text(), "粮油副食");

  auto right = page->collectionView();
  EXPECT_EQ(headers(*right), (std::vector<std::string>{"食用油", "大米面粉"}));
  EXPECT_EQ(right->numberOfItemsInSection(0), 3);
  auto tile = std::dynamic_pointer_cast<catalogue::ClassifyCollectionCell>(right->cellForItemAtIndexPath({0, 1}));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->goodsNameLab()->text(), "玉米胚芽油4L");
  EXPECT_EQ(right->frameForItemAtIndexPath({0, 0}).size, (ui::Size{68, 90}));

  // The classes are there: a later appearance asks nothing.
  selectTab(0);
  selectTab(1);
  EXPECT_EQ(app.requestsTo("app/goods/g_class").size(), 1u);
}

TEST_F(CategoriesTest, AnotherClassLightsAfterTheAnimationWhileItsGoodsAreAskedAtOnce) {
  auto page = openCategories();
  auto table = page->classifyTab();
  app.backend().clearRequests();
  // Tapping the row that is already picked sends nothing.
  app.selectRow(0, 0);
  EXPECT_TRUE(app.requests().empty()) << "the picked class is not asked again";

  app.selectRow(0, 2);
  // selectRow() changes at the tap, but the flag moves only after the 0.3 s animation in virtual
  // time. The goods request goes out at once and is answered by runUntilIdle.
  EXPECT_EQ(page->selectRow(), 2);
  EXPECT_EQ(flags(*table), (std::vector<bool>{false, false, false, false}));
  app.advance(0.3);
  EXPECT_EQ(flags(*table), (std::vector<bool>{false, false, true, false}));
  app.runUntilIdle();
  EXPECT_EQ(sent("app/goods/second_class"), (std::vector<Fields>{{{"gc_id", "3"}}}));
  EXPECT_EQ(headers(*page->collectionView()), (std::vector<std::string>{"洗护用品", "纸品家清"}));
}

TEST_F(CategoriesTest, TwoQuickTapsLightOneRowAndDropTheEarlierClassesGoods) {
  auto page = openCategories();
  auto table = page->classifyTab();
  // Both taps come before any answer or animation time. The three requests are the first
  // appearance's request for class 1 plus one per tap. Only the last class's goods and highlight
  // remain.
  ui::test::selectRow(table, 0, 1);
  ui::test::selectRow(table, 0, 3);
  app.runUntilIdle();
  app.advance(0.3);
  EXPECT_EQ(flags(*table), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(page->selectRow(), 3);
  EXPECT_EQ(app.requestsTo("app/goods/second_class").size(), 3u);
  EXPECT_EQ(headers(*page->collectionView()), (std::vector<std::string>{"化肥", "种子"}));
}

TEST_F(CategoriesTest, ARefusedGoodsAnswerKeepsThePreviousGoodsBesideTheNewHighlight) {
  auto page = openCategories();
  // The answer is set after the first load succeeded, so only the request for class 2 is refused.
  // The highlight moves, the old sections stay, and no toast shows.
  app.backend().answer("app/goods/second_class", refused("分类不存在"));
  app.selectRow(0, 1);
  app.runUntilIdle();
  app.advance(0.3);
  EXPECT_EQ(flags(*page->classifyTab()), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(headers(*page->collectionView()), (std::vector<std::string>{"食用油", "大米面粉"}));
  EXPECT_TRUE(app.toastTexts().empty());
}

TEST_F(CategoriesTest, AnEmptyClassListAsksForNoGoods) {
  // An empty class list is set before launch. The tab then asks only for the classes, with no
  // second-level request, and shows no rows and no sections.
  app.backend().answer("app/goods/g_class", ok(Value::array()));
  auto page = openCategories();
  EXPECT_EQ(app.requestsTo("app/goods/g_class").size(), 1u);
  EXPECT_TRUE(app.requestsTo("app/goods/second_class").empty());
  EXPECT_EQ(page->classifyTab()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(page->collectionView()->numberOfSections(), 0);
}

TEST_F(CategoriesTest, SectionHeaderOpensTheGoodsListOfTheSecondLevelClass) {
  auto page = openCategories();
  auto head = std::dynamic_pointer_cast<catalogue::HeadCollectionReusableView>(
      page->collectionView()->supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, 1));
  ASSERT_TRUE(head);
  // The header control's tag equals its section index, 1, and its tap action is headclick:. The
  // list that opens gets that section's class id, 12, and an empty goods name.
  EXPECT_EQ(head->control()->tag(), 1);
  EXPECT_EQ(head->control()->actionsForEvents(ui::ControlEvent::TouchUpInside), std::vector<std::string>{"headclick:"});
  app.backend().clearRequests();
  app.tap(head->control());
  app.runUntilIdle();
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  EXPECT_EQ(list->gc_id(), "12");
  EXPECT_EQ(list->goods_name(), "");
  EXPECT_TRUE(list->hidesBottomBarWhenPushed());
  // The goods list asks for its first page of 20 for that class.
  EXPECT_EQ(sent("app/goods/more"), (std::vector<Fields>{{{"page", "1"}, {"page_num", "20"}, {"gc_id", "12"}}}));
  EXPECT_EQ(list->compositeTab()->numberOfRowsInSection(0), 3);
}

TEST_F(CategoriesTest, TileAndSearchOpenTheirScreens) {
  auto page = openCategories();
  // The tile at section 1, item 0 opens the goods page with common id 4.
  ui::test::selectItem(page->collectionView(), 1, 0);
  app.runUntilIdle();
  auto details = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(details) << app.outline();
  EXPECT_EQ(details->goods_commonid(), "4");
  details->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();
  EXPECT_EQ(page->collectionView()->indexPathsForSelectedItems().size(), 1u) << "a tile stays selected";

  // With the search field empty, the search button opens the list with neither a name nor a class.
  app.tap("searchBtnClick:");
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->goods_name(), "");
  EXPECT_EQ(list->gc_id(), "");
  list->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();
  // The return key alone does not leave the page; only the button opens the list with the typed
  // text.
  app.type("searchTextField", "种子");
  app.returnKey("searchTextField");
  EXPECT_EQ(app.screen(), page);
  app.tap("searchBtnClick:");
  list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->goods_name(), "种子");
}

TEST_F(CategoriesTest, SideInsetsFollowTheScreenWidth) {
  struct Case {
    double width;
    double inset;
  };
  // Worked widths: 320 gives 19, 375 gives 15 and 414 gives 13. Each case builds its own harness
  // because the screen size is set before launch.
  for (const Case& c : {Case{320, 19}, Case{375, 15}, Case{414, 13}}) {
    SCOPED_TRACE(c.width);
    shoptest::AppHarness harness;
    demo::installDemo(harness.backend());
    harness.setScreenSize(c.width, 736);
    // This calls the static overload that takes a harness, not the fixture's app.
    launchSignedIn(harness);
    shoptest::selectTab(harness, 1);
    auto page = harness.screenAs<ClassifyVC>();
    ASSERT_TRUE(page);
    auto right = page->collectionView();
    auto layout = right->collectionViewLayout();
    EXPECT_EQ(page->insetForSection(*right, *layout, 0), (ui::EdgeInsets{5, c.inset, 5, c.inset}));
    // The first item's x equals the side inset, tying the inset to the laid-out frame.
    EXPECT_EQ(right->frameForItemAtIndexPath({0, 0}).x(), c.inset);
    EXPECT_EQ(right->frameForSupplementaryElement(ui::kCollectionElementKindSectionHeader, 0).height(), 24);
  }
}

TEST_F(CategoriesTest, HackerClassAnswerPresentsTheLogin) {
  // A refused class answer with the message "Hacker!" drops the stored token and brings up the
  // login screen.
  app.backend().answer("app/goods/g_class", refused("Hacker!"));
  launchSignedIn();
  selectTab(1);
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
}

// The variant is pushed with gc_id 2. Loading asks for all classes plus that class's second level,
// and it keeps the navigation bar.
TEST_F(CategoriesTest, HomeClassifyVariantAsksForItsClassAtLoadAndSwitchesRowsAtOnce) {
  launchSignedIn();
  app.backend().clearRequests();
  auto page = std::make_shared<catalogue::HomeClassifyVC>();
  page->setGc_id("2");
  shoptest::pushScreen(app, page);
  EXPECT_EQ(page->title(), "分类");
  EXPECT_FALSE(page->navigationController()->isNavigationBarHidden());
  EXPECT_EQ(sent("app/goods/g_class"), std::vector<Fields>{{}});
  EXPECT_EQ(sent("app/goods/second_class"), (std::vector<Fields>{{{"gc_id", "2"}}}));
  auto table = page->classifyTab();
  auto right = page->collectionView();
  EXPECT_EQ(flags(*table), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(headers(*right), (std::vector<std::string>{"白酒", "饮料"}));
  // Unlike ClassifyVC, its insets stay 5 on every side whatever the width.
  EXPECT_EQ(page->insetForSection(*right, *right->collectionViewLayout(), 0), (ui::EdgeInsets{5, 5, 5, 5}));

  // The highlight moves at the tap, with no 0.3 s wait. The goods answer arrives with
  // runUntilIdle.
  ui::test::selectRow(table, 0, 3);
  EXPECT_EQ(flags(*table), (std::vector<bool>{false, false, false, true}));
  app.runUntilIdle();
  EXPECT_EQ(headers(*right), (std::vector<std::string>{"化肥", "种子"}));

  auto head = std::dynamic_pointer_cast<catalogue::HeadCollectionReusableView>(
      right->supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, 1));
  app.tap(head->control());
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  // This header passes its section's id, 42, and the header title as the goods name, where
  // ClassifyVC passes an empty name.
  EXPECT_EQ(list->gc_id(), "42");
  EXPECT_EQ(list->goods_name(), "种子");
}

}  // namespace
