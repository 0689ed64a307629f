/*
 * Lays out and recycles the cells and section headers and footers of a flow-laid collection view.
 * reloadData reads the counts from the data source, computeLayout turns them into a frame for each
 * item, header and footer and sets the content size, and updateVisible keeps on screen only what
 * meets the bounds, taking views from queues keyed by reuse identifier. Every query calls
 * ensureLoaded first, so a changed data source, delegate, layout or bounds size is picked up
 * lazily. Selection is a list of index paths kept apart from the cells, so a cell coming back on
 * screen gets its selected state again.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/CellReuse.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PullRefresh.h"

namespace ui {

namespace {
// Tolerance so that a line whose items exactly fill the available room is not broken by rounding.
constexpr double kEps = 1e-9;

// Joining kind and identifier keeps a header and a footer that share an identifier in separate
// factories and queues.
std::string supplementaryKey(const std::string& kind, const std::string& id) { return kind + "/" + id; }
}  // namespace

// ---- cells

CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect{0, 0, 50, 50}) {}

CollectionViewCell::CollectionViewCell(const Rect& frame) : CollectionReusableView(frame) {
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() {
  // The content view is re-fitted only while its transform is identity, so a transformed content
  // view keeps its frame.
  if (contentView_->transform().isIdentity()) contentView_->setFrame(bounds());
}

std::vector<std::string> CollectionViewCell::shownTexts() const {
  std::vector<std::string> out;
  reuse::collectLabelTexts(*contentView_, out);
  return out;
}

void CollectionViewCell::describeOutline(OutlineItem& item) const {
  item.kind = "Cell";
  item.texts = shownTexts();
  if (selected_) item.states.push_back("selected");
}

void CollectionViewCell::outlineChildren(OutlineBuilder& builder) const {
  for (auto& sub : contentView_->subviews()) builder.visit(*sub);
}

// ---- CollectionView

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
  setBackgroundColor(Color::black());
}

CollectionView::CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout)
    : CollectionView(Rect{}, std::move(layout)) {}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  layout_ = layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>();
  // Clearing loaded_ makes the next ensureLoaded do a full reloadData.
  loaded_ = false;
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds) {
  dataSource_ = ds;
  loaded_ = false;
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& d) {
  collectionDelegate_ = d;
  // The delegate is also handed to the scroll view, so scroll callbacks reach it too.
  ScrollView::setDelegate(d);
  loaded_ = false;
}

void CollectionView::registerClass(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                                SupplementaryFactory factory) {
  supplementaryFactories_[supplementaryKey(kind, identifier)] = {kind, std::move(factory)};
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
  // A queued cell comes first, already prepared for reuse by take. Otherwise the factory makes
  // one. An unknown identifier logs and answers null, which updateVisible replaces with a blank
  // cell.
  if (auto cell = reuse::take(reuseQueue_, identifier)) return cell;
  auto f = factories_.find(identifier);
  if (f == factories_.end() || !f->second) {
    sys::logf("collection view: no cell registered as %s", identifier.c_str());
    return nullptr;
  }
  auto cell = f->second();
  // Tagging new cells with the identifier lets enqueue later file them under the right queue.
  if (cell) cell->setReuseIdentifier(identifier);
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath&) {
  std::string key = supplementaryKey(kind, identifier);
  if (auto v = reuse::take(supplementaryQueue_, key)) return v;
  auto f = supplementaryFactories_.find(key);
  if (f == supplementaryFactories_.end() || !f->second.second) {
    sys::logf("collection view: no %s view registered as %s", kind.c_str(), identifier.c_str());
    return nullptr;
  }
  auto v = f->second.second();
  if (v) v->setReuseIdentifier(identifier);
  return v;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
  // Cleared before queuing so that a reused cell does not come back highlighted.
  cell->setHighlighted(false);
  reuse::put(reuseQueue_, cell->reuseIdentifier(), cell);
}

void CollectionView::enqueueSupplementary(const std::string& kind, const std::shared_ptr<CollectionReusableView>& v) {
  // An empty identifier maps to the empty key, and put keeps nothing under that key, so such views
  // are taken off screen and dropped.
  reuse::put(supplementaryQueue_, v->reuseIdentifier().empty() ? "" : supplementaryKey(kind, v->reuseIdentifier()), v);
}

void CollectionView::ensureLoaded() {
  // Stops a query made while reloadData is running from starting another load.
  if (loading_) return;
  if (!loaded_) {
    reloadData();
    return;
  }
  // Only a size change needs a new layout, since a change of origin (scrolling) goes through
  // contentOffsetDidChange. Cells on screen are reframed, then non-forced updateVisible keeps
  // those still wanted.
  if (!(bounds().size == lastBounds_.size)) {
    lastBounds_ = bounds();
    computeLayout();
    for (auto& v : visible_) v.cell->setFrame(frameForItemAtIndexPath(v.ip));
    updateVisible(false);
  }
}

void CollectionView::reloadData() {
  if (loading_) return;
  // Holds a strong reference while data source calls run; shared_from_this requires the view to be
  // owned by a shared_ptr.
  auto keep = shared_from_this();
  loading_ = true;
  ++reloadCount_;
  for (auto& v : visible_) enqueue(v.cell);
  visible_.clear();
  for (auto& v : visibleSupplementary_) enqueueSupplementary(v.kind, v.view);
  visibleSupplementary_.clear();
  selected_.clear();
  auto ds = dataSource();
  // Negative section and item counts are clamped to zero.
  int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  sections_.assign(n, SectionLayout{});
  for (int s = 0; s < n; ++s) sections_[s].items.resize(std::max(0, ds->numberOfItemsInSection(*this, s)));
  lastBounds_ = bounds();
  computeLayout();
  // loaded_ must be set before updateVisible, which returns early otherwise. A forced update
  // builds every cell anew.
  loaded_ = true;
  loading_ = false;
  updateVisible(true);
}

// Example (vertical, width 320, left and right insets 10, items 90 wide, spacing 10): avail is
// 300. Used runs 90, 190, 290, and the fourth item would reach 390, so three items fit on the
// line. Their gap is (300-270)/2 = 15, placing them at 10, 115 and 220. A lone 90-wide item is
// centred at 10+(300-90)/2 = 115.
void CollectionView::computeLayout() {
  auto fl = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(collectionDelegate());
  CollectionViewFlowLayout& layout = *layout_;
  bool vertical = layout.scrollDirection() == CollectionViewScrollDirection::Vertical;
  Size b = bounds().size;
  double crossExtent = vertical ? b.width : b.height;
  // (main, cross) -> rect, where main runs along the scrolling direction.
  auto rect = [&](double main, double cross, double mainLen, double crossLen) {
    return vertical ? Rect{cross, main, crossLen, mainLen} : Rect{main, cross, mainLen, crossLen};
  };
  double main = 0;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    SectionLayout& sec = sections_[s];
    EdgeInsets in = fl ? fl->insetForSection(*this, layout, s) : layout.sectionInset();
    double lineSpacing = fl ? fl->minimumLineSpacingForSection(*this, layout, s) : layout.minimumLineSpacing();
    double itemSpacing =
        fl ? fl->minimumInteritemSpacingForSection(*this, layout, s) : layout.minimumInteritemSpacing();
    Size header = fl ? fl->referenceSizeForHeader(*this, layout, s) : layout.headerReferenceSize();
    double headerLen = vertical ? header.height : header.width;
    // Headers and footers span the whole cross extent, ignoring the insets. A zero length gives an
    // empty rect, which updateVisible skips.
    sec.header = headerLen > 0 ? rect(main, 0, headerLen, crossExtent) : Rect{};
    main += headerLen;
    double mainStart = vertical ? in.top : in.left, mainEnd = vertical ? in.bottom : in.right;
    double crossStart = vertical ? in.left : in.top, crossEnd = vertical ? in.right : in.bottom;
    double avail = crossExtent - crossStart - crossEnd;
    main += mainStart;
    std::vector<Size> sizes(sec.items.size());
    for (size_t i = 0; i < sizes.size(); ++i)
      sizes[i] = fl ? fl->sizeForItem(*this, layout, {s, static_cast<int>(i)}) : layout.itemSize();
    size_t i = 0;
    bool firstLine = true;
    while (i < sizes.size()) {
      // One line: as many items as fit across (at least one).
      size_t j = i;
      double used = 0;
      while (j < sizes.size()) {
        double len = vertical ? sizes[j].width : sizes[j].height;
        double next = used + (j > i ? itemSpacing : 0) + len;
        // The first item of a line is always taken, even when it is wider than the available room.
        if (j > i && next > avail + kEps) break;
        used = next;
        ++j;
      }
      // Line spacing goes only between lines, never before the first.
      if (!firstLine) main += lineSpacing;
      firstLine = false;
      double lineLen = 0, itemsLen = 0;
      for (size_t k = i; k < j; ++k) {
        lineLen = std::max(lineLen, vertical ? sizes[k].height : sizes[k].width);
        itemsLen += vertical ? sizes[k].width : sizes[k].height;
      }
      size_t count = j - i;
      // Lines are justified: the spare room goes between the items; a lone item is centred.
      double gap = count > 1 ? (avail - itemsLen) / static_cast<double>(count - 1) : 0;
      double cross = crossStart + (count == 1 ? std::max(0.0, (avail - itemsLen) / 2) : 0);
      for (size_t k = i; k < j; ++k) {
        double crossLen = vertical ? sizes[k].width : sizes[k].height;
        double mainLen = vertical ? sizes[k].height : sizes[k].width;
        // An item shorter than its line is centred within the line along the scrolling direction.
        sec.items[k] = rect(main + (lineLen - mainLen) / 2, cross, mainLen, crossLen);
        cross += crossLen + gap;
      }
      main += lineLen;
      i = j;
    }
    main += mainEnd;
    Size footer = fl ? fl->referenceSizeForFooter(*this, layout, s) : layout.footerReferenceSize();
    double footerLen = vertical ? footer.height : footer.width;
    sec.footer = footerLen > 0 ? rect(main, 0, footerLen, crossExtent) : Rect{};
    main += footerLen;
  }
  setContentSize(vertical ? Size{b.width, main} : Size{main, b.height});
}

void CollectionView::updateVisible(bool force) {
  if (!loaded_) return;
  auto keep = shared_from_this();
  Rect b = bounds();
  std::vector<IndexPath> wanted;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s)
    for (int i = 0; i < static_cast<int>(sections_[s].items.size()); ++i)
      if (!sections_[s].items[i].isEmpty() && sections_[s].items[i].intersects(b)) wanted.push_back({s, i});

  // With force, every current cell is queued and none is kept.
  auto kept = reuse::keepWanted(visible_, wanted, force, [this](auto& cell) { enqueue(cell); });

  auto ds = dataSource();
  auto dl = collectionDelegate();
  // Supplementary views: headers then footers of the sections on screen.
  std::vector<VisibleSupplementary> oldSupp;
  oldSupp.swap(visibleSupplementary_);
  // With force, all old supplementary views are queued, so each one is asked for again.
  if (force) {
    for (auto& v : oldSupp) enqueueSupplementary(v.kind, v.view);
    oldSupp.clear();
  }
  std::vector<VisibleSupplementary> supp;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    for (const std::string* kind : {&kCollectionElementKindSectionHeader, &kCollectionElementKindSectionFooter}) {
      const Rect& r = *kind == kCollectionElementKindSectionHeader ? sections_[s].header : sections_[s].footer;
      if (r.isEmpty() || !r.intersects(b)) continue;
      // A view already on screen for the same section and kind is reframed and kept instead of
      // being asked for again.
      auto it = std::find_if(oldSupp.begin(), oldSupp.end(),
                             [&](const VisibleSupplementary& v) { return v.section == s && v.kind == *kind; });
      if (it != oldSupp.end()) {
        it->view->setFrame(r);
        supp.push_back(*it);
        oldSupp.erase(it);
        continue;
      }
      // The data source is asked with item 0 of the section as the index path.
      auto v = ds ? ds->viewForSupplementaryElement(*this, *kind, {s, 0}) : nullptr;
      if (!v) continue;
      v->setFrame(r);
      v->layoutIfNeeded();
      addSubview(v);
      supp.push_back({*kind, s, v});
    }
  }
  // Old views whose section and kind are no longer on screen are queued.
  for (auto& v : oldSupp) enqueueSupplementary(v.kind, v.view);
  visibleSupplementary_ = std::move(supp);

  std::vector<Visible> now;
  now.reserve(wanted.size());
  for (auto& ip : wanted) {
    auto it = kept.find(ip);
    if (it != kept.end()) {
      it->second->setFrame(frameForItemAtIndexPath(ip));
      now.push_back({ip, it->second});
      continue;
    }
    // Publishes the list built so far before calling the data source, so lookups made from inside
    // it see the cells already placed.
    visible_ = now;
    std::shared_ptr<CollectionViewCell> cell = ds ? ds->cellForItemAtIndexPath(*this, ip) : nullptr;
    // A missing cell is replaced by a blank one, so every wanted path still has a cell.
    if (!cell) {
      sys::logf("collection view: no cell for item %d in section %d", ip.row, ip.section);
      cell = std::make_shared<CollectionViewCell>();
    }
    cell->setFrame(frameForItemAtIndexPath(ip));
    cell->layoutIfNeeded();
    // The selected state comes from selected_, not from whatever the reused cell carried.
    cell->setSelected(isSelected(ip));
    addSubview(cell);
    if (dl) dl->willDisplayCell(*this, *cell, ip);
    now.push_back({ip, cell});
  }
  visible_ = std::move(now);
}

void CollectionView::contentOffsetDidChange() {
  // Skipped before the first load and during a reload, which ends with its own forced update.
  if (!loaded_ || loading_) return;
  updateVisible(false);
}

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Runs after the scroll view's own layout, so the first layout pass triggers the initial load.
  ensureLoaded();
}

bool CollectionView::validItem(const IndexPath& ip) const {
  return ip.section >= 0 && ip.section < static_cast<int>(sections_.size()) && ip.row >= 0 &&
         ip.row < static_cast<int>(sections_[ip.section].items.size());
}

bool CollectionView::isSelected(const IndexPath& ip) const {
  return std::find(selected_.begin(), selected_.end(), ip) != selected_.end();
}

int CollectionView::numberOfSections() {
  ensureLoaded();
  return static_cast<int>(sections_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return static_cast<int>(sections_[section].items.size());
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& ip) {
  ensureLoaded();
  return validItem(ip) ? sections_[ip.section].items[ip.row] : Rect{};
}

Rect CollectionView::frameForSupplementaryElement(const std::string& kind, int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  return kind == kCollectionElementKindSectionHeader ? sections_[section].header : sections_[section].footer;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& ip) {
  ensureLoaded();
  return reuse::cellAt(visible_, ip);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
  ensureLoaded();
  return reuse::pathOf(visible_, cell);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  ensureLoaded();
  return reuse::cellsOf(visible_);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  ensureLoaded();
  return reuse::pathsOf(visible_);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                        int section) {
  ensureLoaded();
  for (auto& v : visibleSupplementary_)
    if (v.kind == kind && v.section == section) return v.view;
  return nullptr;
}

void CollectionView::selectItemAtIndexPath(const IndexPath& ip, bool) {
  ensureLoaded();
  if (!validItem(ip)) return;
  // Single selection clears the others here without delegate callbacks, unlike tapItem. An invalid
  // path changes nothing.
  if (!allowsMultipleSelection_) {
    for (auto& old : selected_)
      if (auto c = cellForItemAtIndexPath(old)) c->setSelected(false);
    selected_.clear();
  }
  if (!isSelected(ip)) selected_.push_back(ip);
  if (auto c = cellForItemAtIndexPath(ip)) c->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool) {
  ensureLoaded();
  // Removing a path that is not selected leaves the list unchanged.
  selected_.erase(std::remove(selected_.begin(), selected_.end(), ip), selected_.end());
  if (auto c = cellForItemAtIndexPath(ip)) c->setSelected(false);
}

bool CollectionView::tapItem(const IndexPath& ip) {
  ensureLoaded();
  // Answers false when the path is invalid, selection is off, touches are refused, or the delegate
  // refuses the highlight. It answers true once it has got that far, even if selection is then
  // refused.
  if (!validItem(ip) || !allowsSelection_ || !acceptsTouches()) return false;
  auto keep = shared_from_this();
  // An item off screen is scrolled into view first, so it has a cell to highlight and select.
  if (!cellForItemAtIndexPath(ip)) scrollRectToVisible(frameForItemAtIndexPath(ip), false);
  auto dl = collectionDelegate();
  if (dl && !dl->shouldHighlightItem(*this, ip)) return false;
  if (auto c = cellForItemAtIndexPath(ip)) c->setHighlighted(true);
  bool select = !dl || dl->shouldSelectItem(*this, ip);
  if (auto c = cellForItemAtIndexPath(ip)) c->setHighlighted(false);
  if (!select) return true;
  if (!allowsMultipleSelection_) {
    // Copied first because deselectItemAtIndexPath erases from selected_, which would break a loop
    // over it.
    std::vector<IndexPath> previous;
    for (auto& old : selected_)
      if (old != ip) previous.push_back(old);
    for (auto& old : previous) {
      deselectItemAtIndexPath(old, false);
      if (dl) dl->didDeselectItem(*this, old);
    }
  }
  if (!isSelected(ip)) selected_.push_back(ip);
  if (auto c = cellForItemAtIndexPath(ip)) c->setSelected(true);
  if (dl) dl->didSelectItem(*this, ip);
  return true;
}

void CollectionView::describeOutline(OutlineItem& item) const {
  ScrollView::describeOutline(item);
  item.kind = "Collection";
}

void CollectionView::outlineChildren(OutlineBuilder& builder) const {
  // Cast away const because ensureLoaded may reload or relay out.
  auto self = const_cast<CollectionView*>(this);
  self->ensureLoaded();
  if (refreshHeader()) builder.visit(*refreshHeader());
  bool selectable = allowsSelection_ && acceptsTouches();
  std::weak_ptr<View> weak = self->weak_from_this();
  auto supplementary = [&](const std::string& kind, int s) {
    for (auto& v : visibleSupplementary_)
      if (v.kind == kind && v.section == s) builder.visit(*v.view);
  };
  size_t i = 0;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    supplementary(kCollectionElementKindSectionHeader, s);
    // One running index walks visible_, which is sorted by index path, giving each section's
    // header, then its items on screen, then its footer.
    for (; i < visible_.size() && visible_[i].ip.section == s; ++i) {
      IndexPath ip = visible_[i].ip;
      // The activate action holds the view weakly, so an outline that outlives the view does
      // nothing.
      reuse::addCellLine(builder, visible_[i], "Item", selectable, [weak, ip] {
        if (auto c = std::static_pointer_cast<CollectionView>(weak.lock())) c->tapItem(ip);
      });
    }
    supplementary(kCollectionElementKindSectionFooter, s);
  }
  if (refreshFooter()) builder.visit(*refreshFooter());
}

namespace test {

bool selectItem(CollectionView& collection, int section, int item) { return collection.tapItem({section, item}); }

// A null pointer answers false.
bool selectItem(const std::shared_ptr<CollectionView>& collection, int section, int item) {
  return collection && selectItem(*collection, section, item);
}

}  // namespace test

}  // namespace ui
