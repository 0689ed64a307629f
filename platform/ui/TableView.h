#pragma once
// Table views (plain and grouped) with reusable cells, asked of their data source and delegate
// in the platform's order: sections, then rows, then heights, then cells for the rows on screen.
//
// Only the rows whose y-range meets the bounds at the current offset have cells; scrolling
// asks for the rows coming on screen and puts the cells leaving it in the reuse queue. Row
// offsets are kept as prefix sums, so a reload costs O(rows + visible).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = "");

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const std::string& id) { reuseIdentifier_ = id; }

  // Subviews go into the content view.
  std::shared_ptr<View> contentView() const { return contentView_; }
  // Created in the content view on first access.
  std::shared_ptr<Label> textLabel();
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();
  // Without creating them.
  std::shared_ptr<Label> textLabelIfCreated() const { return textLabel_; }
  std::shared_ptr<Label> detailTextLabelIfCreated() const { return detailTextLabel_; }
  std::shared_ptr<ImageView> imageViewIfCreated() const { return imageView_; }

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; }
  std::shared_ptr<View> accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackgroundView_ = std::move(v); }
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const EdgeInsets& i) { separatorInset_ = i; }

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false) {
    (void)animated;
    editing_ = editing;
  }

  // Called when the table hands the cell out again from the reuse queue.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;
  // The texts a row shows: the text and detail labels, else the labels in the content view.
  std::vector<std::string> shownTexts() const;
  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
};

// Heights answered as this use the table's own (rowHeight, section header/footer heights).
constexpr double kTableViewAutomaticDimension = -1;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
  virtual std::string titleForHeader(TableView&, int /*section*/) { return ""; }
  virtual std::string titleForFooter(TableView&, int /*section*/) { return ""; }
  virtual bool canEditRow(TableView&, const IndexPath&) { return true; }
  // Not overridden: the table offers no swipe-to-delete.
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&);
};

class TableViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual double heightForRow(TableView&, const IndexPath&) { return kTableViewAutomaticDimension; }
  virtual double heightForHeader(TableView&, int /*section*/) { return kTableViewAutomaticDimension; }
  virtual double heightForFooter(TableView&, int /*section*/) { return kTableViewAutomaticDimension; }
  // Asked each time the section's header or footer comes on screen.
  virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
  // Answers the row to select, or nullopt to refuse.
  virtual std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& ip) { return ip; }
  virtual void didSelectRow(TableView&, const IndexPath&) {}
  virtual void didDeselectRow(TableView&, const IndexPath&) {}
  virtual TableViewCellEditingStyle editingStyleForRow(TableView&, const IndexPath&) {
    return TableViewCellEditingStyle::Delete;
  }
  virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "删除"; }
};

class TableView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

  explicit TableView(TableViewStyle style = TableViewStyle::Plain);
  TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }

  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<TableViewDataSource>& ds);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // Also the scroll view delegate.
  void setDelegate(const std::shared_ptr<TableViewDelegate>& d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h) { rowHeight_ = h; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
  const Color& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const Color& c) { separatorColor_ = c; }
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const EdgeInsets& i) { separatorInset_ = i; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a) { allowsSelection_ = a; }

  // Above the first section and below the last; their frame heights count.
  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);

  // Cell registration: dequeue creates a cell with the factory when none is free.
  void registerClass(const std::string& identifier, CellFactory factory);
  template <class Cell>
  void registerClass(const std::string& identifier) {
    registerClass(identifier,
                  [](const std::string& id) { return std::make_shared<Cell>(TableViewCellStyle::Default, id); });
  }
  // The interface-file form: same as a class factory.
  void registerNib(const std::string& identifier, CellFactory factory) {
    registerClass(identifier, std::move(factory));
  }
  bool isRegistered(const std::string& identifier) const { return factories_.count(identifier) > 0; }
  // A free cell with the identifier, else a new one from its factory, else null.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&) {
    return dequeueReusableCellWithIdentifier(identifier);
  }
  template <class Cell>
  std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier) {
    return std::dynamic_pointer_cast<Cell>(dequeueReusableCellWithIdentifier(identifier));
  }
  size_t reuseQueueSize(const std::string& identifier) const;

  // Asks everything again: sections, rows, heights, then cells for the rows on screen.
  void reloadData();
  // Applies the changes without a full reload: counts and heights of the changed rows, cells
  // for the rows that come on screen.
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void beginUpdates() {}
  void endUpdates() {}
  // The animation of the last row change (tests read it).
  std::optional<TableViewRowAnimation> lastRowAnimation() const { return lastAnimation_; }
  // How many times reloadData ran.
  int reloadCount() const { return reloadCount_; }

  int numberOfSections();
  int numberOfRowsInSection(int section);
  Rect rectForRowAtIndexPath(const IndexPath& ip);
  Rect rectForHeaderInSection(int section);
  Rect rectForFooterInSection(int section);
  // The row at a point in content coordinates.
  std::optional<IndexPath> indexPathForRowAtPoint(Point p);

  // The cell of a row on screen; null for a row off screen.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& ip);
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
  std::optional<IndexPath> indexPathForCell(const std::shared_ptr<TableViewCell>& cell) {
    return cell ? indexPathForCell(*cell) : std::nullopt;
  }
  // Top to bottom.
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  // The header/footer view shown for a section on screen (asked of the delegate).
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);

  void scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated);

  // Programmatic selection: no delegate calls.
  void selectRowAtIndexPath(const IndexPath& ip, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& ip, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

  void layoutSubviews() override;
  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

  // Touch phases of a tap on a row (ui::test::selectRow plays them).
  bool tapRow(const IndexPath& ip);

 protected:
  void contentOffsetDidChange() override;

 private:
  struct Section {
    double y = 0;  // top of the header
    double headerHeight = 0;
    double footerHeight = 0;
    std::string headerTitle;
    std::string footerTitle;
    std::vector<double> rowTop;  // prefix sums: rowTop[i] is row i's top from the first row
    double rowsHeight() const { return rowTop.empty() ? 0 : rowTop.back(); }
    int rows() const { return rowTop.empty() ? 0 : static_cast<int>(rowTop.size()) - 1; }
    double height() const { return headerHeight + rowsHeight() + footerHeight; }
  };
  struct Visible {
    IndexPath ip;
    std::shared_ptr<TableViewCell> cell;
  };

  void ensureLoaded();
  double askRowHeight(const IndexPath& ip);
  void measureSection(int s, bool askCounts);
  void relayoutSections(size_t from);
  void updateContentSize();
  // Brings the cells of the rows on screen; with `force`, every visible row is asked again.
  void updateVisibleRows(bool force);
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  std::shared_ptr<TableViewCell> askCell(const IndexPath& ip);
  void updateSectionViews();
  void placeTableViews();
  std::pair<IndexPath, IndexPath> visibleRange() const;  // [first, last], or section -1 when none
  bool validRow(const IndexPath& ip) const;
  // The rows of a row insertion or deletion by section, sorted; none (after a full reload when
  // the data source's counts do not match the change) when there is nothing to do.
  std::optional<std::map<int, std::vector<int>>> rowsToChange(const std::vector<IndexPath>& paths, bool insertion);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = 44;
  double estimatedRowHeight_ = 0;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  Color separatorColor_ = Color::rgba(0.78, 0.78, 0.8, 1);
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::shared_ptr<View> backgroundView_;
  bool allowsSelection_ = true;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  bool editing_ = false;

  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuseQueue_;

  bool loaded_ = false;
  bool loading_ = false;
  std::vector<Section> sections_;
  std::vector<Visible> visible_;  // in index-path order
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<int, std::shared_ptr<View>> footerViews_;
  Rect lastBounds_;
  std::optional<IndexPath> selected_;
  std::optional<TableViewRowAnimation> lastAnimation_;
  int reloadCount_ = 0;
};

namespace test {

// A person's tap on a row: brought on screen if needed, then highlight, willSelect, the
// previous selection deselected (didDeselectRow), select, didSelectRow. Answers false when the
// row does not exist or the table takes no touches or selections.
bool selectRow(TableView& table, int section, int row);
bool selectRow(const std::shared_ptr<TableView>& table, int section, int row);
// Swipe-to-delete: asks canEditRow and the editing style, then commitEditingStyle(Delete).
bool swipeDelete(TableView& table, const IndexPath& ip);
bool swipeDelete(const std::shared_ptr<TableView>& table, const IndexPath& ip);

}  // namespace test

}  // namespace ui
