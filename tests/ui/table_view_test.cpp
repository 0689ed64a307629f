/*
 * Checks the table view's reload, cell reuse, row insertion and deletion, selection,
 * swipe-to-delete, outline listing and layout when rotated. ListSource acts as both data source
 * and delegate and logs every call it gets, so tests can check which calls the table makes and
 * their order. Every row is 50 points tall. The fixture registers a ListCell factory that counts
 * how many cells are created, which shows when a cell came from the reuse queue. The default
 * 200-point frame fits four rows, and most expectations follow from that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Outline.h"
#include "platform/ui/TableView.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using uitest::Log;

// A list screen's table logic: rows named "row N", cells dequeued by identifier and made by
// the table from the registered class.
class ListSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit ListSource(int rows) : rows(rows) {}

  int numberOfSections(ui::TableView&) override {
    log.push_back("sections");
    return 1;
  }
  int numberOfRowsInSection(ui::TableView&, int s) override {
    log.push_back("rows " + std::to_string(s));
    return rows;
  }
  double heightForRow(ui::TableView&, const ui::IndexPath& ip) override {
    log.push_back("height " + ip.text());
    return 50;
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override {
    log.push_back("cell " + ip.text());
    // ListCell is registered, so this gets either a queued cell or a fresh one from the factory,
    // and the result is used without a null check.
    auto cell = t.dequeueReusableCellWithIdentifier("ListCell");
    cell->textLabel()->setText("row " + std::to_string(ip.row));
    return cell;
  }
  // Row 0 is never editable, so a swipe on it is refused.
  bool canEditRow(ui::TableView&, const ui::IndexPath& ip) override { return ip.row != 0; }
  void commitEditingStyle(ui::TableView& t, ui::TableViewCellEditingStyle, const ui::IndexPath& ip) override {
    log.push_back("commit " + ip.text());
    // The count is lowered before the rows are deleted, so that the table's row count matches the
    // source.
    --rows;
    t.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Automatic);
  }
  void didSelectRow(ui::TableView&, const ui::IndexPath& ip) override { log.push_back("didSelect " + ip.text()); }
  void didDeselectRow(ui::TableView&, const ui::IndexPath& ip) override { log.push_back("didDeselect " + ip.text()); }

  int rows;
  Log log;
};

// A source that offers no swipe-to-delete (no commitEditingStyle).
class ReadOnlySource : public ui::TableViewDataSource {
 public:
  int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
};

class TableViewTest : public uitest::UiTest {
 protected:
  std::shared_ptr<ui::TableView> makeTable(int rows, ui::Rect frame = {0, 0, 320, 200}) {
    source = std::make_shared<ListSource>(rows);
    auto table = std::make_shared<ui::TableView>(frame);
    // The factory counts each creation, so the count minus the visible rows tells how many cells
    // were reused.
    table->registerClass("ListCell", [this](const std::string& id) {
      ++created;
      return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    });
    table->setDataSource(source);
    table->setDelegate(source);
    return table;
  }
  static Log only(const Log& log, const std::string& prefix) {
    Log out;
    for (auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::shared_ptr<ListSource> source;
  int created = 0;
};

TEST_F(TableViewTest, ReloadAsksCountsThenHeightsThenCellsOfTheVisibleRowsOnly) {
  auto table = makeTable(100);
  table->reloadData();
  // Two count calls, one height for each of the 100 rows, then cells for only the 4 rows that fit
  // in 200 points; the content height is 100 x 50 = 5000.
  ASSERT_EQ(source->log.size(), 2u + 100u + 4u);
  EXPECT_EQ(source->log[0], "sections");
  EXPECT_EQ(source->log[1], "rows 0");
  EXPECT_EQ(source->log[2], "height 0.0");
  EXPECT_EQ(source->log[101], "height 0.99");
  EXPECT_EQ(Log(source->log.begin() + 102, source->log.end()), (Log{"cell 0.0", "cell 0.1", "cell 0.2", "cell 0.3"}));
  EXPECT_EQ(table->contentSize().height, 5000);
  EXPECT_EQ(table->visibleCells().size(), 4u);
  EXPECT_NE(table->cellForRowAtIndexPath({0, 3}), nullptr);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), nullptr);
}

TEST_F(TableViewTest, ScrollingAsksForTheRowsComingOnScreenAndReusesTheCellsLeavingIt) {
  auto table = makeTable(100);
  table->reloadData();
  auto firstCell = table->cellForRowAtIndexPath({0, 0});
  source->log.clear();

  // Rows 0 and 1 leave and go to the reuse queue; rows 4, 5 and 6 are asked for, two from the
  // queue and one new, so 4 + 1 = 5 cells exist.
  table->setContentOffset({0, 110});  // rows 2..6 meet [110, 310)
  EXPECT_EQ(source->log, (Log{"cell 0.4", "cell 0.5", "cell 0.6"}));
  EXPECT_EQ(created, 5);  // two cells came back from the queue, one was new
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), (ui::IndexPath{0, 2}));
  // Row 0's cell was queued before row 1's; row 4 gets row 1's cell, which was queued last, and
  // row 5 gets row 0's.
  EXPECT_EQ(table->indexPathForCell(firstCell), (ui::IndexPath{0, 5}));  // the queue hands out the last one in

  EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Unregistered"), nullptr);
}

TEST_F(TableViewTest, InsertedRowsAreMeasuredAndAskedOnlyWhenOnScreenWithoutAReload) {
  auto table = makeTable(10);
  table->reloadData();
  // Ten rows make 500 points; an offset of 300 shows rows 6 to 9.
  table->setContentOffset({0, 300});  // the last four rows
  int reloads = table->reloadCount();
  source->log.clear();

  source->rows = 15;  // the next page arrived
  // The new rows lie below the visible ones, so they are measured but no cells are asked for; the
  // content grows to 15 x 50 = 750.
  table->insertRowsAtIndexPaths({{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}}, ui::TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->reloadCount(), reloads);
  EXPECT_EQ(only(source->log, "cell"), Log{});
  EXPECT_EQ(only(source->log, "height"),
            (Log{"height 0.10", "height 0.11", "height 0.12", "height 0.13", "height 0.14"}));
  EXPECT_EQ(table->contentSize().height, 750);
  EXPECT_EQ(table->lastRowAnimation(), ui::TableViewRowAnimation::Automatic);

  source->log.clear();
  // The window [550, 750) starts at row 11, so only cells 11 to 14 are asked for.
  table->setContentOffset({0, 550});
  EXPECT_EQ(source->log, (Log{"cell 0.11", "cell 0.12", "cell 0.13", "cell 0.14"}));
}

TEST_F(TableViewTest, AnEmptyInsertionOrDeletionChangesNothing) {
  auto table = makeTable(10);
  table->reloadData();
  int reloads = table->reloadCount();
  auto cells = table->visibleCells();
  // With no index paths, neither call reloads, changes the visible cells or changes the content
  // height.
  table->insertRowsAtIndexPaths({}, ui::TableViewRowAnimation::Automatic);
  table->deleteRowsAtIndexPaths({}, ui::TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->reloadCount(), reloads);
  EXPECT_EQ(table->visibleCells(), cells);
  EXPECT_EQ(table->contentSize().height, 500);
}

TEST_F(TableViewTest, ARowInsertedAboveShiftsTheCellsOnScreen) {
  auto table = makeTable(10);
  table->reloadData();
  auto cell0 = table->cellForRowAtIndexPath({0, 0});
  source->log.clear();
  source->rows = 11;
  // Inserting at the top asks only for the new row 0's cell; the old first cell keeps its place in
  // the list and moves to row 1.
  table->insertRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Top);
  EXPECT_EQ(only(source->log, "cell"), (Log{"cell 0.0"}));
  EXPECT_EQ(table->indexPathForCell(cell0), (ui::IndexPath{0, 1}));
  EXPECT_EQ(table->visibleCells().size(), 4u);
}

TEST_F(TableViewTest, ATapHighlightsSelectsAndDeselectsThePreviousRow) {
  auto table = makeTable(10);
  source->log.clear();
  // The helper returns whether the tap reached a row; selecting row 2 deselects row 1 first and
  // tells the delegate.
  EXPECT_TRUE(ui::test::selectRow(table, 0, 1));
  EXPECT_TRUE(ui::test::selectRow(table, 0, 2));
  EXPECT_EQ(only(source->log, "did"), (Log{"didSelect 0.1", "didDeselect 0.1", "didSelect 0.2"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

  // A deselect from code clears the selection but does not call the delegate.
  table->deselectRowAtIndexPath({0, 2}, true);
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
  EXPECT_EQ(only(source->log, "didDeselect 0.2"), Log{});  // programmatic: no delegate call

  // A row off screen is scrolled to first; a missing row cannot be tapped.
  EXPECT_TRUE(ui::test::selectRow(table, 0, 9));
  EXPECT_NE(table->cellForRowAtIndexPath({0, 9}), nullptr);
  // Row 10 does not exist, so there is nothing to tap; with interaction off even an existing row
  // is refused.
  EXPECT_FALSE(ui::test::selectRow(table, 0, 10));
  table->setUserInteractionEnabled(false);
  EXPECT_FALSE(ui::test::selectRow(table, 0, 1));
}

TEST_F(TableViewTest, SwipeToDeleteAsksTheDataSourceAndCommits) {
  auto table = makeTable(5);
  table->reloadData();
  // canEditRow is false for row 0, so nothing is committed.
  EXPECT_FALSE(ui::test::swipeDelete(table, {0, 0}));  // not editable
  EXPECT_TRUE(ui::test::swipeDelete(table, {0, 3}));
  EXPECT_EQ(only(source->log, "commit"), (Log{"commit 0.3"}));
  // The commit lowered the count and deleted the row, leaving 4.
  EXPECT_EQ(table->numberOfRowsInSection(0), 4);

  auto plain = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 200});
  auto readOnly = std::make_shared<ReadOnlySource>();
  plain->setDataSource(readOnly);
  EXPECT_FALSE(ui::test::swipeDelete(plain, {0, 1}));
}

// The outline lists only the four rows on screen, numbered from 1 with their index path and label
// text. An item is found by its text, and activating it selects its row through the delegate.
TEST_F(TableViewTest, OutlineNumbersTheVisibleRowsAndTheirTapSelects) {
  auto table = makeTable(100);
  table->setOutletName("listTable");
  auto items = ui::outlineItems(*table);
  auto rows = ui::actionableItems(items);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].line(), "  [3] Row 0.2 \"row 2\"");
  const ui::OutlineItem* hit = ui::findItem(items, "row 3");
  ASSERT_NE(hit, nullptr);
  hit->activate();
  EXPECT_EQ(only(source->log, "did"), (Log{"didSelect 0.3"}));
}

TEST_F(TableViewTest, ARotatedStripStillListsRowsAlongItsOwnBounds) {
  // The 107 x 320 frame is rotated a quarter turn, but rows are laid out along the bounds'
  // 320-point height, so 320 / 50 = 6.4 rows, partly or fully visible, gives 7 cells.
  auto table = makeTable(10, {0, 0, 107, 320});
  table->setTransform(ui::Transform::rotation(-M_PI / 2));
  table->reloadData();
  EXPECT_NEAR(table->transform().rotationAngle(), -M_PI / 2, 1e-12);
  EXPECT_EQ(table->visibleCells().size(), 7u);  // 320 / 50 rows along the strip
  EXPECT_EQ(table->bounds().size, (ui::Size{107, 320}));
}

}  // namespace
