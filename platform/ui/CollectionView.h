/*
 * Declares a collection view that asks a data source for section and item counts, cells and header
 * or footer views, and asks a delegate whether items may be highlighted or selected. When that
 * delegate is a CollectionViewDelegateFlowLayout, it also answers per-section sizes, insets and
 * spacings; otherwise these come from the shared CollectionViewFlowLayout. Cells and supplementary
 * views come from factories registered by identifier and are kept in reuse queues, so a dequeue
 * only yields something after a registration. The view caches per-section frames, the on-screen
 * cells and supplementary views, and the selected index paths, and holds its data source and
 * delegate weakly.
 */
#pragma once
// Collection views with a flow layout: items placed in lines that wrap at the view's width
// (or height when scrolling sideways), section headers and footers as supplementary views,
// registered and reused cells, only the items on screen have cells.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace ui {

// Forward declarations are needed because the data source and delegate interfaces below take
// CollectionView& and CollectionViewFlowLayout& before those classes are defined.
class CollectionView;
class CollectionViewFlowLayout;

// These strings are the `kind` arguments that tell a header from a footer in the supplementary
// registration, dequeue, frame and lookup calls.
inline const std::string kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Base of both cells and supplementary views; it only stores an identifier string, which is empty
// until set.
class CollectionReusableView : public View {
 public:
  using View::View;
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const std::string& id) { reuseIdentifier_ = id; }
  // Called when the view is handed out again from the reuse queue.
  virtual void prepareForReuse() {}

 private:
  std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
 public:
  CollectionViewCell();
  explicit CollectionViewCell(const Rect& frame);

  std::shared_ptr<View> contentView() const { return contentView_; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackgroundView_ = std::move(v); }
  bool isSelected() const { return selected_; }
  // Virtual so a subclass can restyle itself when selection changes; the base only records the
  // flag, and highlighting below works the same way.
  virtual void setSelected(bool s) { selected_ = s; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h) { highlighted_ = h; }

  void layoutSubviews() override;
  // The labels' texts in the content view.
  std::vector<std::string> shownTexts() const;
  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  // The accessors return shared pointers, so callers share ownership of these subviews with the
  // cell.
  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Holds the layout's defaults only; a CollectionViewDelegateFlowLayout can answer any of them per
// item or per section instead.
class CollectionViewFlowLayout {
 public:
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size s) { itemSize_ = s; }
  double minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(double s) { lineSpacing_ = s; }
  double minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(double s) { interitemSpacing_ = s; }
  const EdgeInsets& sectionInset() const { return sectionInset_; }
  void setSectionInset(const EdgeInsets& i) { sectionInset_ = i; }
  Size headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(Size s) { headerSize_ = s; }
  Size footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(Size s) { footerSize_ = s; }
  CollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(CollectionViewScrollDirection d) { direction_ = d; }

 private:
  // Defaults are 50 x 50 items with 10 points between lines and between items; the inset, header
  // size and footer size start value-initialized.
  Size itemSize_{50, 50};
  double lineSpacing_ = 10;
  double interitemSpacing_ = 10;
  EdgeInsets sectionInset_;
  Size headerSize_;
  Size footerSize_;
  CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
};

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  // One section unless overridden; the item count and the cell method are pure virtual and must be
  // provided.
  virtual int numberOfSections(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
  // Headers ("UICollectionElementKindSectionHeader") and footers; null for none.
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&,
                                                                              const std::string& /*kind*/,
                                                                              const IndexPath&) {
    // Null means the section has no header or footer of that kind.
    return nullptr;
  }
};

// Virtual inheritance lets a delegate class also derive from another ScrollViewDelegate subclass
// and still have a single ScrollViewDelegate base.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
 public:
  // By default every item may be highlighted and selected, and the notifications do nothing.
  virtual bool shouldHighlightItem(CollectionView&, const IndexPath&) { return true; }
  virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
  virtual void didSelectItem(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

// The flow layout's per-section answers; each default is the layout's own value.
class CollectionViewDelegateFlowLayout : public virtual CollectionViewDelegate {
 public:
  // Each default forwards to the layout passed in, so overriding just one answer leaves the others
  // at the layout's values.
  virtual Size sizeForItem(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&) {
    return layout.itemSize();
  }
  virtual EdgeInsets insetForSection(CollectionView&, CollectionViewFlowLayout& layout, int /*section*/) {
    return layout.sectionInset();
  }
  virtual double minimumLineSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumLineSpacing();
  }
  virtual double minimumInteritemSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumInteritemSpacing();
  }
  virtual Size referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout& layout, int /*section*/) {
    return layout.headerReferenceSize();
  }
  virtual Size referenceSizeForFooter(CollectionView&, CollectionViewFlowLayout& layout, int /*section*/) {
    return layout.footerReferenceSize();
  }
};

class CollectionView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
  using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

  CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  // The layout argument defaults to null.
  explicit CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
  ~CollectionView() override;

  std::shared_ptr<CollectionViewFlowLayout> collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

  // Held weakly: this returns null once its last owner releases the data source, so the caller
  // must keep it alive.
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds);
  std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
  // Also the scroll view delegate; a CollectionViewDelegateFlowLayout answers the sizes.
  void setDelegate(const std::shared_ptr<CollectionViewDelegate>& d);

  bool allowsSelection() const { return allowsSelection_; }
  // These only store the flags; the tap and selection paths that read them are in the
  // implementation.
  void setAllowsSelection(bool a) { allowsSelection_ = a; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }

  void registerClass(const std::string& identifier, CellFactory factory);
  template <class Cell>
  void registerClass(const std::string& identifier) {
    // The template form needs a default-constructible Cell and registers a factory that makes a
    // fresh one each time.
    registerClass(identifier, [] { return std::make_shared<Cell>(); });
  }
  // Identical to registerClass: the factory is stored under the same identifier map, with no
  // separate loading path.
  void registerNib(const std::string& identifier, CellFactory factory) {
    registerClass(identifier, std::move(factory));
  }
  void registerSupplementaryClass(const std::string& kind, const std::string& identifier, SupplementaryFactory factory);
  template <class V>
  void registerSupplementaryClass(const std::string& kind, const std::string& identifier) {
    registerSupplementaryClass(kind, identifier, [] { return std::make_shared<V>(); });
  }
  // A free one, else a new one from the registered factory; null when nothing is registered.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& ip);
  template <class Cell>
  std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier, const IndexPath& ip) {
    // Null both when nothing is registered and when the dequeued cell is not a Cell.
    return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, ip));
  }
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                           const std::string& identifier,
                                                                           const IndexPath& ip);

  void reloadData();
  int reloadCount() const { return reloadCount_; }
  int numberOfSections();
  int numberOfItemsInSection(int section);

  // Frames computed by the flow layout, in content coordinates.
  Rect frameForItemAtIndexPath(const IndexPath& ip);
  Rect frameForSupplementaryElement(const std::string& kind, int section);

  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& ip);
  // Empty when the given cell is not one the view holds.
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind, int section);

  void selectItemAtIndexPath(const IndexPath& ip, bool animated);
  void deselectItemAtIndexPath(const IndexPath& ip, bool animated);
  // Returns a copy, so later selection changes do not alter a vector already obtained.
  std::vector<IndexPath> indexPathsForSelectedItems() const { return selected_; }

  void layoutSubviews() override;
  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

  // A person's tap on an item (ui::test::selectItem plays it).
  bool tapItem(const IndexPath& ip);

 protected:
  // Scroll hook from ScrollView, overridden so the view can react when the content offset moves.
  void contentOffsetDidChange() override;

 private:
  // Cached frames for one section, with the item frames indexed by item number.
  struct SectionLayout {
    Rect header;
    Rect footer;
    std::vector<Rect> items;
  };
  // Pairs an on-screen cell with the index path it currently shows.
  struct Visible {
    IndexPath ip;
    std::shared_ptr<CollectionViewCell> cell;
  };
  struct VisibleSupplementary {
    std::string kind;
    int section;
    std::shared_ptr<CollectionReusableView> view;
  };

  void ensureLoaded();
  void computeLayout();
  void updateVisible(bool force);
  void enqueue(const std::shared_ptr<CollectionViewCell>& cell);
  void enqueueSupplementary(const std::string& kind, const std::shared_ptr<CollectionReusableView>& v);
  bool validItem(const IndexPath& ip) const;
  bool isSelected(const IndexPath& ip) const;

  // Shared ownership, so one layout object can serve several collection views and be changed from
  // outside.
  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  // Weak like the data source, so the view does not keep its delegate alive.
  std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;

  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::pair<std::string, SupplementaryFactory>> supplementaryFactories_;  // by kind + "/" + id
  // Free cells waiting to be handed out again, grouped by string key.
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reuseQueue_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> supplementaryQueue_;

  bool loaded_ = false;
  bool loading_ = false;
  std::vector<SectionLayout> sections_;
  std::vector<Visible> visible_;
  std::vector<VisibleSupplementary> visibleSupplementary_;
  // Kept as an ordered vector, so the selected paths come back in stored order rather than sorted.
  std::vector<IndexPath> selected_;
  Rect lastBounds_;
  int reloadCount_ = 0;
};

namespace test {

// A person's tap on an item: highlight, shouldSelect, select, didSelectItem. Answers false when
// the item does not exist or the view takes no touches or selections.
bool selectItem(CollectionView& collection, int section, int item);
// Convenience overload taking the shared pointer form of the view.
bool selectItem(const std::shared_ptr<CollectionView>& collection, int section, int item);

}  // namespace test

}  // namespace ui
