#pragma once
// Scroll views: content size and offset (the bounds origin), paging, bouncing, indicators and
// the delegate calls in the platform's order. A person's drag is played by ui::test::drag.
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ScrollView;
class RefreshHeader;
class RefreshFooter;

// A row of a table (section, row) or an item of a collection (section, item).
struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return {section, row}; }
  static IndexPath forItem(int item, int section) { return {section, item}; }
  int item() const { return row; }
  bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
  bool operator!=(const IndexPath& o) const { return !(*this == o); }
  bool operator<(const IndexPath& o) const { return section != o.section ? section < o.section : row < o.row; }
  // "0.3"
  std::string text() const { return std::to_string(section) + "." + std::to_string(row); }
};

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // Every change of the content offset.
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  // After setContentOffset(..., animated = true) has come to rest.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// Components that follow a scroll view's movement (pull-to-refresh header and footer).
class ScrollObserver {
 public:
  virtual ~ScrollObserver() = default;
  virtual void observedScrollViewDidScroll(ScrollView&) {}
  // The finger lifted; runs before the scroll view decides how to settle.
  virtual void observedScrollViewDidEndDragging(ScrollView&) {}
};

enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollView : public View {
 public:
  // Deceleration (and the settle after a release) takes this long on the main run loop.
  static constexpr double kDecelerationTime = 0.3;
  // An animated setContentOffset comes to rest after this long.
  static constexpr double kScrollAnimationTime = 0.3;

  ScrollView();
  explicit ScrollView(const Rect& frame);
  ~ScrollView() override;

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ScrollViewDelegate>& d) { delegate_ = d; }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size s);
  // The offset is the bounds origin. Each change calls scrollViewDidScroll.
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  // Animated: the end offset applies now (did scroll), and scrollViewDidEndScrollingAnimation
  // follows after kScrollAnimationTime on the clock.
  void setContentOffset(Point offset, bool animated);
  const EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets& i);
  const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(const EdgeInsets& i) { indicatorInsets_ = i; }

  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool p) { paging_ = p; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e) { scrollEnabled_ = e; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(ScrollIndicatorStyle s) { indicatorStyle_ = s; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool s) { scrollsToTop_ = s; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool d) { directionalLock_ = d; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool d) { delaysContentTouches_ = d; }

  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  // Smallest and largest offsets at rest (content size and insets; never below the minimum).
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // The offset clamped into [minimum, maximum].
  Point clampedOffset(Point p) const;
  // With paging: the current page along the paging axis (offset / page size, cut).
  int currentPage() const;
  // With paging: whether the subview lies wholly outside the bounds (a page not in view).
  // Always false without paging or while the view has no size.
  bool isPageOutOfView(const View& sub) const;

  // A tap on the status bar: scrolls to the top when scrollsToTop and the delegate agree.
  bool scrollToTop();
  // Scrolls the least amount that makes the rect visible.
  void scrollRectToVisible(const Rect& rect, bool animated);

  // Pull-to-refresh slots. Installing one replaces (and removes) the previous one.
  std::shared_ptr<RefreshHeader> refreshHeader() const { return header_; }
  void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
  std::shared_ptr<RefreshFooter> refreshFooter() const { return footer_; }
  void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);

  void addScrollObserver(const std::shared_ptr<ScrollObserver>& o);
  void removeScrollObserver(const ScrollObserver* o);

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

  // Touch phases, in order, as a drag plays them (ui::test::drag drives these).
  void beginDragging();
  void dragTo(Point offset);
  // Lifts the finger with the velocity (points per second along the offset). Returns the
  // offset the view settles at.
  Point endDragging(Point velocity);

 protected:
  // Subclasses lay out what the new offset brings on screen (tables, collections).
  virtual void contentOffsetDidChange() {}
  virtual void contentSizeDidChange() {}
  // Offset allowed while dragging: overdrag past the edges only with bouncing.
  Point draggableOffset(Point p) const;
  // Where a release with that velocity settles.
  Point settleTarget(Point velocity) const;
  void notifyDidScroll();

 private:
  template <class F>
  void forEachObserver(F f);

  std::weak_ptr<ScrollViewDelegate> delegate_;
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  bool paging_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool scrollEnabled_ = true;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
  bool scrollsToTop_ = true;
  bool directionalLock_ = false;
  bool delaysContentTouches_ = true;
  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  uint64_t settleGeneration_ = 0;
  std::shared_ptr<RefreshHeader> header_;
  std::shared_ptr<RefreshFooter> footer_;
  std::vector<std::weak_ptr<ScrollObserver>> observers_;
};

namespace test {

// A person's drag: touch down (tracking starts: default-mode timers wait), move to the offset
// (did scroll), lift with the velocity. At rest and nothing to settle: didEndDragging(false).
// Otherwise didEndDragging(true), willBeginDecelerating, and after kDecelerationTime on the
// clock the view settles (paging: the page in the direction of the velocity, else the nearest;
// always inside the content, so an overdrag bounces back) and didEndDecelerating; then
// tracking ends. Answers false when the view does not scroll or take touches.
bool drag(ScrollView& scrollView, Point toOffset, Point velocity = {});
bool drag(const std::shared_ptr<ScrollView>& scrollView, Point toOffset, Point velocity = {});

}  // namespace test

}  // namespace ui
