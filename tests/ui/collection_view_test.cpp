/*
 * Exercises the collection view with a two-section grid source: the flow layout's frames and
 * content height from the delegate's sizes, insets and header heights, which cells and headers
 * reloadData asks for when the bounds are short, and selection through the test helpers. Grid is
 * both data source and delegate, and every call it receives lands in its log, which the tests read
 * back in order. The fixture registers TileCell and HeadView under the identifiers Grid dequeues
 * with, so registration comes before any reload.
 */
#include <gtest/gtest.h>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using uitest::Log;

// Item cell with its label in the content view; Grid's cellForItem sets the label to "tile s.i",
// which the outline test reads back.
class TileCell : public ui::CollectionViewCell {
 public:
  TileCell() {
    name = std::make_shared<ui::Label>();
    contentView()->addSubview(name);
  }
  std::shared_ptr<ui::Label> name;
};

// Section header; Grid's header call fills its title with the section number.
class HeadView : public ui::CollectionReusableView {
 public:
  HeadView() {
    title = std::make_shared<ui::Label>();
    addSubview(title);
  }
  std::shared_ptr<ui::Label> title;
};

// A category grid: 68 x 90 tiles, a 24-high header per section, insets from the delegate.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
 public:
  int numberOfSections(ui::CollectionView&) override { return 2; }
  int numberOfItemsInSection(ui::CollectionView&, int s) override { return s == 0 ? 5 : 3; }
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& cv,
                                                                 const ui::IndexPath& ip) override {
    log.push_back("cell " + ip.text());
    // Dequeues by the "TILE" identifier the fixture registers for TileCell, and the typed call
    // hands back a TileCell so its label is reachable.
    auto cell = cv.dequeueReusableCell<TileCell>("TILE", ip);
    cell->name->setText("tile " + ip.text());
    return cell;
  }
  std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& cv,
                                                                          const std::string& kind,
                                                                          const ui::IndexPath& ip) override {
    log.push_back("header " + std::to_string(ip.section));
    auto head = std::dynamic_pointer_cast<HeadView>(cv.dequeueReusableSupplementaryView(kind, "HEAD", ip));
    head->title->setText("section " + std::to_string(ip.section));
    return head;
  }
  ui::Size sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override {
    return {68, 90};
  }
  ui::EdgeInsets insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override {
    return {5, 19, 5, 19};
  }
  ui::Size referenceSizeForHeader(ui::CollectionView& cv, ui::CollectionViewFlowLayout&, int) override {
    // The header spans the view's full width (320 in the fixture), which is what the first test's
    // header frames expect.
    return {cv.bounds().width(), 24};
  }
  void didSelectItem(ui::CollectionView&, const ui::IndexPath& ip) override { log.push_back("didSelect " + ip.text()); }
  void didDeselectItem(ui::CollectionView&, const ui::IndexPath& ip) override {
    log.push_back("didDeselect " + ip.text());
  }
  Log log;
};

class CollectionViewTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // At 320 x 300, every row of both sections starts inside the bounds, so a reload asks for all
    // ten items.
    collection = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 320, 300},
                                                      std::make_shared<ui::CollectionViewFlowLayout>());
    collection->registerClass<TileCell>("TILE");
    collection->registerSupplementaryClass<HeadView>(ui::kCollectionElementKindSectionHeader, "HEAD");
    // The same Grid object answers both roles, through the fixture's shared pointer.
    collection->setDataSource(grid);
    collection->setDelegate(grid);
  }
  std::shared_ptr<Grid> grid = std::make_shared<Grid>();
  std::shared_ptr<ui::CollectionView> collection;
};

TEST_F(CollectionViewTest, TheFlowLayoutUsesTheDelegatesInsetsHeaderAndItemSizes) {
  collection->reloadData();
  // 282 points across: three tiles per line, the spare room spread between them.
  EXPECT_EQ(collection->frameForSupplementaryElement(ui::kCollectionElementKindSectionHeader, 0),
            (ui::Rect{0, 0, 320, 24}));
  // Header 0 runs from y 0 to 24, and the top inset of 5 gives y 29; the left inset of 19 gives x
  // 19.
  EXPECT_EQ(collection->frameForItemAtIndexPath({0, 0}), (ui::Rect{19, 29, 68, 90}));
  // 282 - 3 x 68 = 78 spare points, or 39 per gap, so item 2 sits at 19 + 2 x (68 + 39) = 233.
  EXPECT_EQ(collection->frameForItemAtIndexPath({0, 2}), (ui::Rect{233, 29, 68, 90}));
  // Item 3 wraps to the next line: 29 + 90 = 119, and the expected 129 means 10 points between
  // lines.
  EXPECT_EQ(collection->frameForItemAtIndexPath({0, 3}), (ui::Rect{19, 129, 68, 90}));
  // Section 1 starts below section 0's bottom inset.
  EXPECT_EQ(collection->frameForSupplementaryElement(ui::kCollectionElementKindSectionHeader, 1),
            (ui::Rect{0, 224, 320, 24}));
  // Header 1 ends at 224 + 24 = 248, and the top inset of 5 gives 253.
  EXPECT_EQ(collection->frameForItemAtIndexPath({1, 0}), (ui::Rect{19, 253, 68, 90}));
  // Section 1 has a single row, which ends at 253 + 90 = 343; the bottom inset of 5 brings the
  // height to 348.
  EXPECT_EQ(collection->contentSize().height, 348);
}

TEST_F(CollectionViewTest, OnlyItemsAndHeadersOnScreenAreAskedFor) {
  collection->reloadData();
  // Both headers are asked for before any cell, then the cells in section and item order.
  EXPECT_EQ(grid->log, (Log{"header 0", "header 1", "cell 0.0", "cell 0.1", "cell 0.2", "cell 0.3", "cell 0.4",
                            "cell 1.0", "cell 1.1", "cell 1.2"}));
  grid->log.clear();
  auto shortView = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 320, 120}, nullptr);
  shortView->registerClass<TileCell>("TILE");
  shortView->registerSupplementaryClass<HeadView>(ui::kCollectionElementKindSectionHeader, "HEAD");
  shortView->setDataSource(grid);
  shortView->setDelegate(grid);
  shortView->reloadData();
  // At 120 high, section 0's second row (y 129 in the first test) lies below the bounds, so only
  // header 0 and the first row are made.
  EXPECT_EQ(grid->log, (Log{"header 0", "cell 0.0", "cell 0.1", "cell 0.2"}));
  // An item that was never asked for has no cell; the call answers null rather than making one.
  EXPECT_EQ(shortView->cellForItemAtIndexPath({0, 3}), nullptr);
  auto head = std::dynamic_pointer_cast<HeadView>(
      shortView->supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, 0));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->title->text(), "section 0");
}

TEST_F(CollectionViewTest, SelectingAnItemCallsTheDelegateAndTheOutlineNumbersItems) {
  // The outline is taken without an explicit reloadData; 8 is 5 + 3 items, so the headers are not
  // among the actionable items.
  auto items = ui::outlineItems(*collection);
  auto numbered = ui::actionableItems(items);
  ASSERT_EQ(numbered.size(), 8u);
  EXPECT_EQ(numbered[0].kind, "Item");
  EXPECT_EQ(numbered[0].texts, (std::vector<std::string>{"tile 0.0"}));

  // selectItem takes the section, then the item. The expected calls show that selecting 1.2 first
  // deselects 0.1, leaving one selected item.
  EXPECT_TRUE(ui::test::selectItem(collection, 0, 1));
  EXPECT_TRUE(ui::test::selectItem(collection, 1, 2));
  // Section 1 has only 3 items, so item index 3 is refused.
  EXPECT_FALSE(ui::test::selectItem(collection, 1, 3));
  Log calls;
  for (auto& l : grid->log)
    if (l.rfind("did", 0) == 0) calls.push_back(l);
  EXPECT_EQ(calls, (Log{"didSelect 0.1", "didDeselect 0.1", "didSelect 1.2"}));
  // Deselecting from code empties the selection and clears the cell's selected flag.
  collection->deselectItemAtIndexPath({1, 2}, true);
  EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());
  EXPECT_FALSE(collection->cellForItemAtIndexPath({1, 2})->isSelected());
}

}  // namespace
