/*
 * Implements a scrolling table that caches per-section geometry (header and footer heights and a
 * running sum of row tops) from its data source and delegate, and keeps cells only for rows inside
 * the bounds, recycling the rest through a reuse queue keyed by identifier. reloadData rebuilds
 * all geometry and then fills the visible rows; offset changes, bounds-size changes seen by
 * ensureLoaded, and row insertions, deletions and reloads patch the geometry and refill through
 * updateVisibleRows. Public queries call ensureLoaded first, so the first query or layout loads
 * the table. Section headers and footers are created on demand while on screen and removed when
 * off screen.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/CellReuse.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// Width kept free on the right of the content view when the cell shows an accessory.
constexpr double kAccessoryWidth = 33;
// Set by the data source's default commitEditingStyle: the screen offers no swipe-to-delete.
thread_local bool defaultCommitCalled = false;
}  // namespace

// swipeDelete clears this flag and reads it back, so it learns whether the data source replaced
// this default.
void TableViewDataSource::commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {
  defaultCommitCalled = true;
}

// ---- TableViewCell

TableViewCell::TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : View(Rect{0, 0, Screen::mainBounds().width(), 44}), style_(style), reuseIdentifier_(reuseIdentifier) {
  setBackgroundColor(Color::white());
  // Starts at the cell's full bounds; layoutSubviews narrows it when an accessory shows.
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
}

// Created on first access and laid out at once, so the new label has its frame immediately.
std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
    layoutIfNeeded();
  }
  return textLabel_;
}

// Created on first access in grey, and laid out at once like the text label.
std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setTextColor(Color::grey());
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
    layoutIfNeeded();
  }
  return detailTextLabel_;
}

// Created on first access; layout then shifts the labels right of the image.
std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    setNeedsLayout();
    layoutIfNeeded();
  }
  return imageView_;
}

// Replacing removes the old accessory from the cell; passing null leaves none.
void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

// Only the text label's highlight follows selection, and not with selection style None.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  if (textLabel_) textLabel_->setHighlighted(selected && selectionStyle_ != TableViewCellSelectionStyle::None);
}

// Stores the flag only; nothing else redraws.
void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

// Lays out right to left: the accessory area first, then the image, then the labels in what width
// remains.
void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  bool accessory = accessoryView_ || accessoryType_ != TableViewCellAccessoryType::None;
  double w = b.width() - (accessory ? kAccessoryWidth : 0);
  // With a non-identity transform the content view is only re-centered, leaving its frame size to
  // the transform.
  if (contentView_->transform().isIdentity()) contentView_->setFrame({0, 0, w, b.height()});
  else contentView_->setCenter({w / 2, b.height() / 2});
  if (accessoryView_) {
    Rect a = accessoryView_->frame();
    // Right-aligned 8 points from the cell edge and vertically centered, keeping the accessory's
    // own size.
    accessoryView_->setFrame({b.width() - a.width() - 8, (b.height() - a.height()) / 2, a.width(), a.height()});
  }
  double x = 15;
  if (imageView_) {
    // Square image 8 points shorter than the cell; e.g. a 44-point cell gives 36, so labels start
    // at x = 15 + 36 + 15 = 66.
    double side = std::max(0.0, b.height() - 8);
    imageView_->setFrame({15, 4, side, side});
    x += side + 15;
  }
  // Text width after a 15-point right margin, never below 0.
  double tw = std::max(0.0, w - x - 15);
  // Subtitle style stacks text over detail in two halves; other styles put the detail in the right
  // half of the text area.
  bool subtitle = style_ == TableViewCellStyle::Subtitle && detailTextLabel_;
  if (textLabel_) textLabel_->setFrame({x, 0, tw, subtitle ? b.height() / 2 : b.height()});
  if (detailTextLabel_) {
    if (subtitle) detailTextLabel_->setFrame({x, b.height() / 2, tw, b.height() / 2});
    else detailTextLabel_->setFrame({x + tw / 2, 0, tw / 2, b.height()});
  }
}

std::vector<std::string> TableViewCell::shownTexts() const {
  std::vector<std::string> out;
  if (textLabel_ && !textLabel_->isHidden() && !textLabel_->text().empty()) out.push_back(textLabel_->text());
  if (detailTextLabel_ && !detailTextLabel_->isHidden() && !detailTextLabel_->text().empty())
    out.push_back(detailTextLabel_->text());
  // Falls back to labels inside the content view when neither standard label shows text.
  if (out.empty()) reuse::collectLabelTexts(*contentView_, out);
  return out;
}

void TableViewCell::describeOutline(OutlineItem& item) const {
  item.kind = "Cell";
  item.texts = shownTexts();
  if (selected_) item.states.push_back("selected");
  if (imageView_ && !imageView_->image().isNull()) item.details.push_back("image=" + imageView_->image().text());
}

void TableViewCell::outlineChildren(OutlineBuilder& builder) const {
  // The standard labels are on the row's own line.
  for (auto& sub : contentView_->subviews()) {
    if (sub == textLabel_ || sub == detailTextLabel_ || sub == imageView_) continue;
    builder.visit(*sub);
  }
  if (accessoryView_) builder.visit(*accessoryView_);
}

// ---- TableView

TableView::TableView(TableViewStyle style) : TableView(Rect{}, style) {}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(kTableViewAutomaticDimension),
      sectionFooterHeight_(kTableViewAutomaticDimension) {
  // Bounces vertically even when all rows fit.
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgba(0.94, 0.94, 0.96, 1) : Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& ds) {
  dataSource_ = ds;
  // Clearing loaded_ makes the next query or layout reload everything through ensureLoaded.
  loaded_ = false;
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& d) {
  // The table delegate also serves as the scroll delegate; since heights and section views come
  // from it, the table reloads on next use.
  tableDelegate_ = d;
  ScrollView::setDelegate(d);
  loaded_ = false;
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  // Every section's y starts below the table header, so all sections shift; the footer only needs
  // the content size and placement.
  if (loaded_) {
    relayoutSections(0);
    updateContentSize();
    placeTableViews();
    updateVisibleRows(false);
  }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (loaded_) {
    updateContentSize();
    placeTableViews();
  }
}

void TableView::setEditing(bool editing, bool animated) {
  editing_ = editing;
  // Only visible cells are told now; cells made later get the flag in askCell.
  for (auto& v : visible_) v.cell->setEditing(editing, animated);
}

void TableView::registerClass(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  // A queued cell is reused first; otherwise the registered factory builds one and gets the
  // identifier if it left it empty. Null when nothing is queued and no factory is registered.
  if (auto cell = reuse::take(reuseQueue_, identifier)) return cell;
  auto f = factories_.find(identifier);
  if (f == factories_.end() || !f->second) return nullptr;
  auto cell = f->second(identifier);
  if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
  return cell;
}

size_t TableView::reuseQueueSize(const std::string& identifier) const { return reuse::queued(reuseQueue_, identifier); }

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  // Clears the highlight before the cell waits in the queue.
  cell->setHighlighted(false);
  reuse::put(reuseQueue_, cell->reuseIdentifier(), cell);
}

void TableView::ensureLoaded() {
  // Returns during a reload, so queries made from data source or delegate calls do not start
  // another load.
  if (loading_) return;
  if (!loaded_) {
    reloadData();
    return;
  }
  // After the first load only a change of bounds size re-measures; offset-only changes reach
  // contentOffsetDidChange instead.
  Rect b = bounds();
  if (!(b.size == lastBounds_.size)) {
    lastBounds_ = b;
    updateContentSize();
    placeTableViews();
    // Visible cells get the new width before the visible range is refilled.
    for (auto& v : visible_) {
      v.cell->setFrame(rectForRowAtIndexPath(v.ip));
      v.cell->layoutIfNeeded();
    }
    updateVisibleRows(false);
  }
}

double TableView::askRowHeight(const IndexPath& ip) {
  double h = kTableViewAutomaticDimension;
  if (auto dl = tableDelegate()) h = dl->heightForRow(*this, ip);
  // A negative height falls back to rowHeight_, then a positive estimate, then 44; e.g. delegate
  // -1, rowHeight_ -1, estimate 60 gives 60.
  if (h < 0) h = rowHeight_ >= 0 ? rowHeight_ : (estimatedRowHeight_ > 0 ? estimatedRowHeight_ : 44);
  return h;
}

// Fetches titles, resolves header and footer heights and, when askRows, fills rowTop, which must
// already hold rows + 1 entries.
void TableView::measureSection(int s, bool askRows) {
  auto ds = dataSource();
  auto dl = tableDelegate();
  Section& sec = sections_[s];
  bool grouped = style_ == TableViewStyle::Grouped;
  sec.headerTitle = ds ? ds->titleForHeader(*this, s) : "";
  sec.footerTitle = ds ? ds->titleForFooter(*this, s) : "";
  double h = dl ? dl->heightForHeader(*this, s) : kTableViewAutomaticDimension;
  // Without a set height: a titled header is 38 grouped or 22 plain, an untitled one 18 grouped or
  // 0 plain.
  if (h < 0)
    h = sectionHeaderHeight_ >= 0 ? sectionHeaderHeight_
                                  : (!sec.headerTitle.empty() ? (grouped ? 38 : 22) : (grouped ? 18 : 0));
  sec.headerHeight = h;
  h = dl ? dl->heightForFooter(*this, s) : kTableViewAutomaticDimension;
  // Without a set height: a titled footer is 22, an untitled one 18 grouped or 0 plain.
  if (h < 0)
    h = sectionFooterHeight_ >= 0 ? sectionFooterHeight_ : (!sec.footerTitle.empty() ? 22 : (grouped ? 18 : 0));
  sec.footerHeight = h;
  if (!askRows) return;
  int rows = sec.rows();
  // rowTop[r] is row r's top relative to the first row, so rowTop[rows] is the rows' total height;
  // heights 44 and 60 give [0, 44, 104].
  for (int r = 0; r < rows; ++r) sec.rowTop[r + 1] = sec.rowTop[r] + askRowHeight({s, r});
}

void TableView::relayoutSections(size_t from) {
  // Sections start below the table header when there is one.
  double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  // Continues after section from - 1; from 0 or past the end restarts from the first section.
  if (from > 0 && from <= sections_.size()) y = sections_[from - 1].y + sections_[from - 1].height();
  else from = 0;
  for (size_t s = from; s < sections_.size(); ++s) {
    sections_[s].y = y;
    y += sections_[s].height();
  }
}

void TableView::updateContentSize() {
  // Content height is the last section's bottom, or the header height with no sections, plus the
  // footer height; the width follows the bounds.
  double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  if (!sections_.empty()) y = sections_.back().y + sections_.back().height();
  if (tableFooterView_) y += tableFooterView_->frame().height();
  setContentSize({bounds().width(), y});
}

void TableView::placeTableViews() {
  double w = bounds().width();
  if (tableHeaderView_) {
    // Header and footer take the table width but keep their own heights, and are added as subviews
    // only once.
    tableHeaderView_->setFrame({0, 0, w, tableHeaderView_->frame().height()});
    if (tableHeaderView_->superview().get() != this) addSubview(tableHeaderView_);
  }
  if (tableFooterView_) {
    // The footer sits right after the last section, or right after the header when there are no
    // sections.
    double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0)
                                 : sections_.back().y + sections_.back().height();
    tableFooterView_->setFrame({0, y, w, tableFooterView_->frame().height()});
    if (tableFooterView_->superview().get() != this) addSubview(tableFooterView_);
  }
}

void TableView::reloadData() {
  if (loading_) return;
  auto keep = shared_from_this();
  // Set before any data source call, so reentrant reloadData and ensureLoaded calls return at
  // once.
  loading_ = true;
  ++reloadCount_;
  // Shown cells go back to the queue, so the cellForRowAtIndexPath calls that follow can dequeue
  // them.
  for (auto& v : visible_) enqueue(v.cell);
  visible_.clear();
  for (auto& [s, v] : headerViews_) v->removeFromSuperview();
  for (auto& [s, v] : footerViews_) v->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
  // Selection does not survive a reload.
  selected_.reset();

  auto ds = dataSource();
  // A negative section or row count from the data source counts as 0.
  int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  sections_.assign(n, Section{});
  for (int s = 0; s < n; ++s) sections_[s].rowTop.assign(std::max(0, ds->numberOfRowsInSection(*this, s)) + 1, 0.0);
  for (int s = 0; s < n; ++s) measureSection(s, true);
  relayoutSections(0);
  lastBounds_ = bounds();
  updateContentSize();
  placeTableViews();
  // Set before updateVisibleRows, which returns early while loaded_ is false.
  loaded_ = true;
  loading_ = false;
  updateVisibleRows(true);
}

// Gives the first and last rows that overlap the bounds, or {-1, -1} for both when none do or the
// view has no height.
std::pair<IndexPath, IndexPath> TableView::visibleRange() const {
  const IndexPath none{-1, -1};
  Rect b = bounds();
  double top = b.y(), bottom = b.y() + b.height();
  if (b.height() <= 0 || sections_.empty()) return {none, none};
  // First section whose rows end below the top.
  auto sit = std::upper_bound(sections_.begin(), sections_.end(), top,
                              [](double t, const Section& s) { return t < s.y + s.headerHeight + s.rowsHeight(); });
  IndexPath first = none, last = none;
  for (auto it = sit; it != sections_.end(); ++it) {
    int s = static_cast<int>(it - sections_.begin());
    double rowsTop = it->y + it->headerHeight;
    // A section whose rows start at or below the bottom edge ends the scan, since later sections
    // lie lower still.
    if (rowsTop >= bottom) break;
    int rows = it->rows();
    if (rows == 0) continue;
    // First row whose bottom is below the top.
    auto rit = std::upper_bound(it->rowTop.begin() + 1, it->rowTop.end(), top - rowsTop);
    // Turns the search position into a row: rowTop [0, 44, 88] with an offset of 50 finds 88 at
    // position 2, so r = 1.
    int r = static_cast<int>(rit - it->rowTop.begin()) - 1;
    for (; r < rows; ++r) {
      double y0 = rowsTop + it->rowTop[r], y1 = rowsTop + it->rowTop[r + 1];
      if (y0 >= bottom) break;
      // Zero-height rows and rows ending at or above the top are never first or last.
      if (y1 <= y0 || y1 <= top) continue;
      if (first.section < 0) first = {s, r};
      last = {s, r};
    }
  }
  return {first, last};
}

// Without a data source, or when it returns null, the miss is logged and a blank cell stands in.
// The cell gets its frame, selection and editing state, and is added before willDisplayCell.
std::shared_ptr<TableViewCell> TableView::askCell(const IndexPath& ip) {
  auto ds = dataSource();
  std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, ip) : nullptr;
  if (!cell) {
    sys::logf("table view: no cell for row %d in section %d", ip.row, ip.section);
    cell = std::make_shared<TableViewCell>();
  }
  cell->setFrame(rectForRowAtIndexPath(ip));
  cell->layoutIfNeeded();
  cell->setSelected(selected_ && *selected_ == ip);
  cell->setEditing(editing_);
  addSubview(cell);
  if (auto dl = tableDelegate()) dl->willDisplayCell(*this, *cell, ip);
  return cell;
}

void TableView::updateVisibleRows(bool force) {
  if (!loaded_) return;
  auto keep = shared_from_this();
  // Rows between first and last are wanted; middle sections take all their rows.
  auto [first, last] = visibleRange();
  std::vector<IndexPath> wanted;
  if (first.section >= 0) {
    for (int s = first.section; s <= last.section; ++s) {
      int r0 = s == first.section ? first.row : 0;
      int r1 = s == last.section ? last.row : sections_[s].rows() - 1;
      for (int r = r0; r <= r1; ++r)
        if (sections_[s].rowTop[r + 1] > sections_[s].rowTop[r]) wanted.push_back({s, r});
    }
  }
  // Cells for rows no longer wanted go to the reuse queue through the callback; kept maps each
  // kept row to its cell.
  auto kept = reuse::keepWanted(visible_, wanted, force, [this](auto& cell) { enqueue(cell); });
  // Section views update before new cells are asked for.
  updateSectionViews();
  std::vector<Visible> now;
  now.reserve(wanted.size());
  for (auto& ip : wanted) {
    auto it = kept.find(ip);
    if (it != kept.end()) {
      // Kept cells only get a fresh frame, so no data source call is made for them.
      it->second->setFrame(rectForRowAtIndexPath(ip));
      it->second->layoutIfNeeded();
      now.push_back({ip, it->second});
    } else {
      visible_ = now;  // rows already placed answer cellForRowAtIndexPath while cells are asked
      now.push_back({ip, askCell(ip)});
    }
  }
  visible_ = std::move(now);
}

// Checks the header and footer of every section: those off screen or of zero height are removed,
// shown ones are re-framed, and missing ones come from the delegate, else a grey label from the
// title.
void TableView::updateSectionViews() {
  auto dl = tableDelegate();
  Rect b = bounds();
  double top = b.y(), bottom = b.y() + b.height();
  double w = b.width();
  auto update = [&](std::map<int, std::shared_ptr<View>>& views, bool header) {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
      const Section& sec = sections_[s];
      double y0 = header ? sec.y : sec.y + sec.headerHeight + sec.rowsHeight();
      double h = header ? sec.headerHeight : sec.footerHeight;
      bool onScreen = h > 0 && y0 < bottom && y0 + h > top;
      auto it = views.find(s);
      if (!onScreen) {
        if (it != views.end()) {
          it->second->removeFromSuperview();
          views.erase(it);
        }
        continue;
      }
      if (it != views.end()) {
        it->second->setFrame({0, y0, w, h});
        continue;
      }
      std::shared_ptr<View> v;
      if (dl) v = header ? dl->viewForHeader(*this, s) : dl->viewForFooter(*this, s);
      const std::string& title = header ? sec.headerTitle : sec.footerTitle;
      if (!v && !title.empty()) {
        auto label = std::make_shared<Label>();
        label->setText(title);
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::grey());
        v = label;
      }
      // With neither a view nor a title nothing is shown, and the section is asked again on the
      // next update.
      if (!v) continue;
      v->setFrame({0, y0, w, h});
      addSubview(v);
      views[s] = v;
    }
  };
  update(headerViews_, true);
  update(footerViews_, false);
}

void TableView::contentOffsetDidChange() {
  // Ignored before the first load and during a reload; reloadData fills the rows itself at its
  // end.
  if (!loaded_ || loading_) return;
  updateVisibleRows(false);
}

void TableView::layoutSubviews() {
  // Base layout first; ensureLoaded then handles a first load or a size change.
  ScrollView::layoutSubviews();
  ensureLoaded();
}

bool TableView::validRow(const IndexPath& ip) const {
  return ip.section >= 0 && ip.section < static_cast<int>(sections_.size()) && ip.row >= 0 &&
         ip.row < sections_[ip.section].rows();
}

int TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return sections_[section].rows();
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
  // Does not load; an invalid path, or a table not yet loaded, gives an empty rect.
  if (!validRow(ip)) return {};
  const Section& s = sections_[ip.section];
  double y = s.y + s.headerHeight + s.rowTop[ip.row];
  return {0, y, bounds().width(), s.rowTop[ip.row + 1] - s.rowTop[ip.row]};
}

Rect TableView::rectForHeaderInSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  const Section& s = sections_[section];
  return {0, s.y, bounds().width(), s.headerHeight};
}

Rect TableView::rectForFooterInSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  const Section& s = sections_[section];
  return {0, s.y + s.headerHeight + s.rowsHeight(), bounds().width(), s.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
  ensureLoaded();
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    const Section& sec = sections_[s];
    double rowsTop = sec.y + sec.headerHeight;
    // Points in headers or footers, between sections or beyond the content give no path.
    if (p.y < rowsTop || p.y >= rowsTop + sec.rowsHeight()) continue;
    auto it = std::upper_bound(sec.rowTop.begin() + 1, sec.rowTop.end(), p.y - rowsTop);
    int r = static_cast<int>(it - sec.rowTop.begin()) - 1;
    if (r >= 0 && r < sec.rows()) return IndexPath{s, r};
  }
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) {
  ensureLoaded();
  // Only rows that currently have a cell are found; off-screen rows give null.
  return reuse::cellAt(visible_, ip);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
  ensureLoaded();
  return reuse::pathOf(visible_, cell);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  ensureLoaded();
  return reuse::cellsOf(visible_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  ensureLoaded();
  return reuse::pathsOf(visible_);
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  ensureLoaded();
  auto it = headerViews_.find(section);
  return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  ensureLoaded();
  auto it = footerViews_.find(section);
  return it == footerViews_.end() ? nullptr : it->second;
}

// None scrolls only as far as needed to show the whole row, and not at all if it is shown; every
// target is clamped. E.g. a row at y 500, 44 high, in bounds 400 high: Bottom gives 144.
void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated) {
  ensureLoaded();
  if (!validRow(ip)) return;
  Rect r = rectForRowAtIndexPath(ip);
  double h = bounds().height();
  Point p = contentOffset();
  switch (position) {
    case TableViewScrollPosition::Top: p.y = r.y(); break;
    case TableViewScrollPosition::Middle: p.y = r.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: p.y = r.maxY() - h; break;
    case TableViewScrollPosition::None:
      if (r.y() < p.y) p.y = r.y();
      else if (r.maxY() > p.y + h) p.y = r.maxY() - h;
      break;
  }
  setContentOffset(clampedOffset(p), animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& ip, bool animated, TableViewScrollPosition position) {
  ensureLoaded();
  if (!validRow(ip)) return;
  // The old cell is deselected without delegate calls.
  if (selected_ && *selected_ != ip)
    if (auto old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
  selected_ = ip;
  // Scrolls before looking up the cell, so a row brought on screen is marked selected as well.
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(ip, position, animated);
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
  ensureLoaded();
  // Clears the stored selection only when it is ip, but deselects ip's shown cell either way.
  if (selected_ && *selected_ == ip) selected_.reset();
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

namespace {
// New position of every old row after inserting at the (new) rows `inserted`, or removing the
// (old) rows `removed`; -1 for a removed row.
std::vector<int> mapRows(int oldCount, const std::vector<int>& inserted, const std::vector<int>& removed) {
  std::vector<int> map(oldCount, -1);
  if (!inserted.empty()) {
    int newCount = oldCount + static_cast<int>(inserted.size());
    std::vector<bool> taken(newCount, false);
    for (int i : inserted)
      if (i >= 0 && i < newCount) taken[i] = true;
    // Old rows fill the free new positions in order: 3 old rows with row 1 inserted give [0, 2,
    // 3].
    int next = 0;
    for (int r = 0; r < oldCount; ++r) {
      while (next < newCount && taken[next]) ++next;
      map[r] = next++;
    }
  } else {
    // removed must be sorted for binary_search; 4 old rows with rows 1 and 2 removed give [0, -1,
    // -1, 1].
    int next = 0;
    for (int r = 0; r < oldCount; ++r) {
      if (std::binary_search(removed.begin(), removed.end(), r)) continue;
      map[r] = next++;
    }
  }
  return map;
}
}  // namespace

// Validates a batch against the data source before any geometry changes; any mismatch logs and
// falls back to a full reload. Returns nullopt then, for a table not yet loaded, and for an empty
// batch; otherwise rows sorted and de-duplicated per section.
std::optional<std::map<int, std::vector<int>>> TableView::rowsToChange(const std::vector<IndexPath>& paths,
                                                                       bool insertion) {
  const char* what = insertion ? "insertion" : "deletion";
  if (!loaded_) {
    reloadData();
    return std::nullopt;
  }
  auto ds = dataSource();
  std::map<int, std::vector<int>> bySection;
  for (auto& ip : paths) bySection[ip.section].push_back(ip.row);
  int sectionCount = ds ? ds->numberOfSections(*this) : 0;
  // A changed section count cannot be patched row by row.
  if (sectionCount != static_cast<int>(sections_.size())) {
    sys::logf("table view: section count changed by a row %s; reloading", what);
    reloadData();
    return std::nullopt;
  }
  for (auto& [s, rows] : bySection) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // -1 for an out-of-range section, which always fails the check below.
    int old = s >= 0 && s < sectionCount ? sections_[s].rows() : -1;
    int change = static_cast<int>(rows.size());
    // E.g. 5 rows and 2 insertions expect the data source to report 7 now.
    int expected = insertion ? old + change : old - change;
    int now = s >= 0 && s < sectionCount ? ds->numberOfRowsInSection(*this, s) : -1;
    // Inserted rows are numbered in the new section, deleted ones in the old.
    if (old < 0 || now != expected || rows.front() < 0 || rows.back() >= (insertion ? now : old)) {
      sys::logf("table view: invalid row %s in section %d (%d rows, expected %d); reloading", what, s, now, expected);
      reloadData();
      return std::nullopt;
    }
  }
  if (bySection.empty()) return std::nullopt;  // nothing changes
  return bySection;
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  lastAnimation_ = animation;
  auto keep = shared_from_this();
  auto change = rowsToChange(paths, true);
  if (!change) return;
  auto& bySection = *change;
  for (auto& [s, rows] : bySection) {
    Section& sec = sections_[s];
    int oldCount = sec.rows();
    auto map = mapRows(oldCount, rows, {});
    // Old rows keep their measured heights at their new positions; only inserted rows are
    // measured.
    std::vector<double> heights(oldCount + rows.size(), -1);
    for (int r = 0; r < oldCount; ++r) heights[map[r]] = sec.rowTop[r + 1] - sec.rowTop[r];
    for (int r : rows) heights[r] = askRowHeight({s, r});
    sec.rowTop.assign(heights.size() + 1, 0.0);
    for (size_t r = 0; r < heights.size(); ++r) sec.rowTop[r + 1] = sec.rowTop[r] + heights[r];
    // Shown cells and the selection follow their rows to the new index.
    for (auto& v : visible_)
      if (v.ip.section == s) v.ip.row = map[v.ip.row];
    if (selected_ && selected_->section == s) selected_->row = map[selected_->row];
  }
  // Sections before the lowest changed one keep their positions; bySection is a std::map, so
  // begin() is the lowest.
  relayoutSections(static_cast<size_t>(bySection.begin()->first));
  updateContentSize();
  placeTableViews();
  updateVisibleRows(false);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  lastAnimation_ = animation;
  auto keep = shared_from_this();
  auto change = rowsToChange(paths, false);
  if (!change) return;
  auto& bySection = *change;
  for (auto& [s, rows] : bySection) {
    Section& sec = sections_[s];
    int oldCount = sec.rows();
    auto map = mapRows(oldCount, {}, rows);
    std::vector<double> heights;
    for (int r = 0; r < oldCount; ++r)
      if (map[r] >= 0) heights.push_back(sec.rowTop[r + 1] - sec.rowTop[r]);
    sec.rowTop.assign(heights.size() + 1, 0.0);
    for (size_t r = 0; r < heights.size(); ++r) sec.rowTop[r + 1] = sec.rowTop[r] + heights[r];
    std::vector<Visible> remaining;
    for (auto& v : visible_) {
      if (v.ip.section == s) {
        int to = map[v.ip.row];
        if (to < 0) {
          // Cells of deleted rows go to the reuse queue.
          enqueue(v.cell);
          continue;
        }
        v.ip.row = to;
      }
      remaining.push_back(v);
    }
    visible_ = std::move(remaining);
    if (selected_ && selected_->section == s) {
      int to = map[selected_->row];
      // Deleting the selected row clears the selection without delegate calls.
      if (to < 0) selected_.reset();
      else selected_->row = to;
    }
  }
  relayoutSections(static_cast<size_t>(bySection.begin()->first));
  updateContentSize();
  placeTableViews();
  // A shorter content may leave the offset past the end.
  Point clamped = clampedOffset(contentOffset());
  // Skipped while dragging, leaving the offset to the drag and its settle.
  if (!isDragging() && !(clamped == contentOffset())) setContentOffset(clamped);
  updateVisibleRows(false);
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  lastAnimation_ = animation;
  if (!loaded_) {
    reloadData();
    return;
  }
  auto keep = shared_from_this();
  size_t firstSection = sections_.size();
  for (auto& ip : paths) {
    // Invalid paths are skipped without a log.
    if (!validRow(ip)) continue;
    Section& sec = sections_[ip.section];
    // Shifts every later top in the section by the height change; a 44-point row now 60 adds 16 to
    // each later top.
    double delta = askRowHeight(ip) - (sec.rowTop[ip.row + 1] - sec.rowTop[ip.row]);
    for (size_t r = ip.row + 1; r < sec.rowTop.size(); ++r) sec.rowTop[r] += delta;
    firstSection = std::min(firstSection, static_cast<size_t>(ip.section));
  }
  if (firstSection < sections_.size()) relayoutSections(firstSection);
  updateContentSize();
  placeTableViews();
  std::vector<Visible> remaining;
  for (auto& v : visible_) {
    // Cells of reloaded rows go to the queue, so updateVisibleRows asks the data source for them
    // again.
    if (std::find(paths.begin(), paths.end(), v.ip) != paths.end()) enqueue(v.cell);
    else remaining.push_back(v);
  }
  visible_ = std::move(remaining);
  updateVisibleRows(false);
}

void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation animation) {
  // The section list is ignored; the whole table reloads.
  lastAnimation_ = animation;
  reloadData();
}

// Plays a touch on a row: an off-screen row is scrolled into view, highlight is asked,
// willSelectRow may redirect or cancel, a different previous selection is deselected, and the
// target is selected. Returns false only when the tap is refused; a cancel by willSelectRow still
// returns true.
bool TableView::tapRow(const IndexPath& ip) {
  ensureLoaded();
  if (!validRow(ip) || !allowsSelection_ || !acceptsTouches()) return false;
  auto keep = shared_from_this();
  if (!cellForRowAtIndexPath(ip)) scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
  auto dl = tableDelegate();
  if (dl && !dl->shouldHighlightRow(*this, ip)) return false;
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(true);
  std::optional<IndexPath> target = dl ? dl->willSelectRow(*this, ip) : std::optional<IndexPath>(ip);
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(false);
  if (!target || !validRow(*target)) return true;
  if (selected_ && *selected_ != *target) {
    IndexPath previous = *selected_;
    // Cleared before the old cell and the delegate are told, so didDeselectRow sees no selection.
    selected_.reset();
    if (auto old = cellForRowAtIndexPath(previous)) old->setSelected(false);
    if (dl) dl->didDeselectRow(*this, previous);
  }
  selected_ = target;
  if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true);
  // Tapping the selected row again deselects nothing and calls didSelectRow once more.
  if (dl) dl->didSelectRow(*this, *target);
  return true;
}

void TableView::describeOutline(OutlineItem& item) const {
  ScrollView::describeOutline(item);
  item.kind = "Table";
  if (style_ == TableViewStyle::Grouped) item.details.insert(item.details.begin(), "grouped");
  if (editing_) item.states.push_back("editing");
}

void TableView::outlineChildren(OutlineBuilder& builder) const {
  // Outlining triggers a load, hence the const_cast.
  auto self = const_cast<TableView*>(this);
  self->ensureLoaded();
  if (refreshHeader()) builder.visit(*refreshHeader());
  if (tableHeaderView_) builder.visit(*tableHeaderView_);
  bool selectable = allowsSelection_ && acceptsTouches();
  std::weak_ptr<View> weak = self->weak_from_this();
  auto rowItem = [&](const Visible& v) {
    IndexPath ip = v.ip;
    // Each row's action captures a weak table and the path, so it does nothing once the table is
    // gone.
    reuse::addCellLine(builder, v, "Row", selectable, [weak, ip] {
      if (auto t = std::static_pointer_cast<TableView>(weak.lock())) t->tapRow(ip);
    });
  };
  size_t i = 0;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    auto h = headerViews_.find(s);
    if (h != headerViews_.end()) builder.visit(*h->second);
    // visible_ is kept in path order, so one running index walks the rows section by section.
    for (; i < visible_.size() && visible_[i].ip.section == s; ++i) rowItem(visible_[i]);
    auto f = footerViews_.find(s);
    if (f != footerViews_.end()) builder.visit(*f->second);
  }
  if (tableFooterView_) builder.visit(*tableFooterView_);
  if (refreshFooter()) builder.visit(*refreshFooter());
}

namespace test {

// Same as a touch on the row, with all its delegate calls.
bool selectRow(TableView& table, int section, int row) { return table.tapRow({section, row}); }

bool selectRow(const std::shared_ptr<TableView>& table, int section, int row) {
  // A null table gives false.
  return table && selectRow(*table, section, row);
}

// Needs an in-range row, touches, a data source that allows editing, and the Delete style when
// there is a delegate. Returns true only when commitEditingStyle is overridden, since only the
// default sets the flag.
bool swipeDelete(TableView& table, const IndexPath& ip) {
  if (table.numberOfRowsInSection(ip.section) <= ip.row || ip.row < 0 || !table.acceptsTouches()) return false;
  auto keep = table.shared_from_this();
  auto ds = table.dataSource();
  if (!ds || !ds->canEditRow(table, ip)) return false;
  auto dl = table.tableDelegate();
  if (dl && dl->editingStyleForRow(table, ip) != TableViewCellEditingStyle::Delete) return false;
  // Reset first, since the flag is thread_local and shared by every table.
  defaultCommitCalled = false;
  ds->commitEditingStyle(table, TableViewCellEditingStyle::Delete, ip);
  return !defaultCommitCalled;
}

bool swipeDelete(const std::shared_ptr<TableView>& table, const IndexPath& ip) {
  // A null table gives false.
  return table && swipeDelete(*table, ip);
}

}  // namespace test

}  // namespace ui
