/*
 * The content offset is stored as the bounds origin, and each change notifies the scroll observers
 * (the refresh components) and then the delegate. A drag runs beginDragging, dragTo, then
 * endDragging. endDragging tells the observers, computes a paged and clamped target, and if the
 * view must still move posts a delayed settle on the main run loop. A generation counter lets a
 * newer touch cancel that settle. The run loop's tracking flag stays on from the start of a drag
 * until the drag or its deceleration ends.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PullRefresh.h"

namespace ui {

namespace {
// The tolerance used when comparing offsets and page indexes.
constexpr double kEps = 1e-6;

bool same(Point a, Point b) { return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps; }
}  // namespace

ScrollView::ScrollView() = default;
ScrollView::ScrollView(const Rect& frame) : View(frame) {}

// During destruction the components' weak pointers no longer lock, so detach only clears their
// links and does not touch the insets.
ScrollView::~ScrollView() {
  if (header_) header_->detach();
  if (footer_) footer_->detach();
}

// Only lowers the offset. Example: content height 1000 becomes 400 with bounds 568 and zero
// insets, so an offset of 432 becomes 0.
void ScrollView::setContentSize(Size s) {
  if (s == contentSize_) return;
  contentSize_ = s;
  contentSizeDidChange();
  // Content that shrinks below the offset brings the view back to its end, unless a finger or a
  // deceleration moves it now.
  if (tracking_ || dragging_ || decelerating_) return;
  const Point max = maximumContentOffset();
  const Point p = contentOffset();
  if (p.x > max.x + kEps || p.y > max.y + kEps) setContentOffset({std::min(p.x, max.x), std::min(p.y, max.y)});
}

// Equal offsets return early, so observers and the delegate hear of real moves only.
void ScrollView::setContentOffset(Point offset) {
  if (same(offset, contentOffset())) return;
  Rect b = bounds();
  setBounds({offset, b.size});
  notifyDidScroll();
}

// The move is immediate; animated only delays the delegate's end callback. The weak capture means
// a view destroyed meanwhile gets no call.
void ScrollView::setContentOffset(Point offset, bool animated) {
  setContentOffset(offset);
  if (!animated) return;
  std::weak_ptr<View> weak = weak_from_this();
  sys::RunLoop::main().postDelayed(kScrollAnimationTime, [weak] {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

// Neither moves the offset nor notifies; callers clamp afterwards when they need to.
void ScrollView::setContentInset(const EdgeInsets& i) { contentInset_ = i; }

void ScrollView::notifyDidScroll() {
  // Observers or the delegate may drop the last reference to this view.
  auto keep = shared_from_this();
  contentOffsetDidChange();
  forEachObserver([&](ScrollObserver& o) { o.observedScrollViewDidScroll(*this); });
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

template <class F>
void ScrollView::forEachObserver(F f) {
  // A snapshot of the live observers, so that observers added or removed during a callback do not
  // disturb the loop; expired entries are skipped.
  std::vector<std::shared_ptr<ScrollObserver>> live;
  for (auto& w : observers_)
    if (auto o = w.lock()) live.push_back(o);
  for (auto& o : live) f(*o);
}

void ScrollView::addScrollObserver(const std::shared_ptr<ScrollObserver>& o) {
  // Removing first prevents duplicates, and a repeat add moves the observer to the end.
  removeScrollObserver(o.get());
  observers_.push_back(o);
}

// Also purges expired entries.
void ScrollView::removeScrollObserver(const ScrollObserver* o) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [&](const std::weak_ptr<ScrollObserver>& w) {
                                    auto s = w.lock();
                                    return !s || s.get() == o;
                                  }),
                   observers_.end());
}

// Example: a top inset of 64 allows y down to -64.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Never below the minimum, so content shorter than the view has one position. Example: content
// 1000, bottom inset 49, bounds 568 gives 481.
Point ScrollView::maximumContentOffset() const {
  Point min = minimumContentOffset();
  Size b = bounds().size;
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampedOffset(Point p) const {
  Point min = minimumContentOffset(), max = maximumContentOffset();
  return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

int ScrollView::currentPage() const {
  Size b = bounds().size;
  Point p = contentOffset();
  bool horizontal = contentSize_.width > b.width || contentSize_.height <= b.height;
  double page = horizontal ? b.width : b.height;
  if (page <= 0) return 0;
  // kEps prevents an offset just below a boundary from falling a page short. Example: width 320
  // and x 639.9999999 give page 2; a zero-size page gives 0.
  return static_cast<int>(std::floor(((horizontal ? p.x : p.y) + kEps) / page));
}

namespace {
// Whether [a0, a1) meets [b0, b1); an empty span meets it when it starts inside.
bool spansMeet(double a0, double a1, double b0, double b1) {
  // Example: the empty span 5..5 meets 0..10, and 10..10 does not.
  return a1 > a0 ? a0 < b1 && a1 > b0 : a0 >= b0 && a0 < b1;
}
}  // namespace

bool ScrollView::isPageOutOfView(const View& sub) const {
  const Rect b = bounds();
  if (!paging_ || b.isEmpty()) return false;
  const Rect f = sub.frame();
  return !spansMeet(f.minX(), f.maxX(), b.minX(), b.maxX()) || !spansMeet(f.minY(), f.maxY(), b.minY(), b.maxY());
}

Point ScrollView::draggableOffset(Point p) const { return bounces_ ? p : clampedOffset(p); }

// With paging, positive velocity rounds the page up, negative rounds it down, and zero takes the
// nearest. Example: page 320, offset 400: v>0 gives 640, and v<0 or v=0 gives 320.
Point ScrollView::settleTarget(Point v) const {
  Point p = contentOffset();
  if (paging_) {
    Size b = bounds().size;
    auto pageAxis = [](double offset, double page, double velocity) {
      if (page <= 0) return offset;
      double idx = offset / page;
      double target;
      if (velocity > 0) target = std::ceil(idx - kEps);
      else if (velocity < 0) target = std::floor(idx + kEps);
      else target = std::round(idx);
      return target * page;
    };
    p = {pageAxis(p.x, b.width, v.x), pageAxis(p.y, b.height, v.y)};
  }
  return clampedOffset(p);
}

void ScrollView::beginDragging() {
  auto keep = shared_from_this();
  // Also invalidates any settle already posted.
  ++settleGeneration_;  // a new touch stops any deceleration in progress
  decelerating_ = false;
  sys::RunLoop::main().setTracking(true);
  tracking_ = true;
  dragging_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(Point offset) { setContentOffset(draggableOffset(offset)); }

Point ScrollView::endDragging(Point velocity) {
  auto keep = std::static_pointer_cast<ScrollView>(shared_from_this());
  // The flags are cleared before the observers run, so a header starting a refresh sees no drag
  // and may move the offset. Any velocity, or an offset off target, means a deceleration;
  // otherwise tracking ends at once.
  dragging_ = false;
  tracking_ = false;
  forEachObserver([&](ScrollObserver& o) { o.observedScrollViewDidEndDragging(*this); });
  Point target = settleTarget(velocity);
  bool moving = std::fabs(velocity.x) > kEps || std::fabs(velocity.y) > kEps;
  bool decelerate = moving || !same(target, contentOffset());
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
  if (!decelerate) {
    sys::RunLoop::main().setTracking(false);
    return target;
  }
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  uint64_t generation = ++settleGeneration_;
  std::weak_ptr<ScrollView> weak = keep;
  // The target is recomputed when this fires, and tracking is switched off even if the view is
  // gone.
  sys::RunLoop::main().postDelayed(kDecelerationTime, [weak, generation, velocity] {
    auto self = weak.lock();
    if (!self) {
      sys::RunLoop::main().setTracking(false);
      return;
    }
    if (self->settleGeneration_ != generation) return;  // a newer touch took over
    // The insets may have changed meanwhile (a refresh ended): settle against the current ones.
    Point to = self->settleTarget(velocity);
    self->setContentOffset(to);
    self->decelerating_ = false;
    if (auto d = self->delegate()) d->scrollViewDidEndDecelerating(*self);
    sys::RunLoop::main().setTracking(false);
  });
  return target;
}

bool ScrollView::scrollToTop() {
  // Refused when scrollsToTop is off or the delegate declines. Because the offset moves at once,
  // did-scroll-to-top follows immediately.
  if (!scrollsToTop_) return false;
  if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return false;
  Point top{contentOffset().x, minimumContentOffset().y};
  setContentOffset(top, true);
  if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
  return true;
}

// The smallest move that brings each axis into view; a rect larger than the view aligns its
// minimum edge. Example: bounds height 568, offset 0, rect y 600..700 gives 132.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Point p = contentOffset();
  Size b = bounds().size;
  if (rect.minX() < p.x) p.x = rect.minX();
  else if (rect.maxX() > p.x + b.width) p.x = rect.maxX() - b.width;
  if (rect.minY() < p.y) p.y = rect.minY();
  else if (rect.maxY() > p.y + b.height) p.y = rect.maxY() - b.height;
  setContentOffset(clampedOffset(p), animated);
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
  if (header_ == header) return;
  // The old header stops observing and gives back its inset before the new one is inserted behind
  // the content, observed and attached.
  if (header_) {
    removeScrollObserver(header_.get());
    header_->detach();
    header_->removeFromSuperview();
  }
  header_ = std::move(header);
  if (header_) {
    insertSubview(header_, 0);
    addScrollObserver(header_);
    header_->attach(this);
  }
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer) {
  if (footer_ == footer) return;
  // The same order as for the header.
  if (footer_) {
    removeScrollObserver(footer_.get());
    footer_->detach();
    footer_->removeFromSuperview();
  }
  footer_ = std::move(footer);
  if (footer_) {
    insertSubview(footer_, 0);
    addScrollObserver(footer_);
    footer_->attach(this);
  }
}

void ScrollView::describeOutline(OutlineItem& item) const {
  item.kind = "ScrollView";
  Point p = contentOffset();
  item.details.push_back("offset=" + numberText(p.x) + "," + numberText(p.y));
  item.details.push_back("content=" + numberText(contentSize_.width) + "x" + numberText(contentSize_.height));
  if (paging_) item.details.push_back("page=" + std::to_string(currentPage()));
  if (decelerating_) item.states.push_back("decelerating");
}

void ScrollView::outlineChildren(OutlineBuilder& builder) const {
  if (!paging_) {
    View::outlineChildren(builder);
    return;
  }
  // A paging view (guide pages, carousels) marks the child in view as "front". A page wholly
  // out of view keeps a single line and nothing on it can be acted on: a page of one element
  // (a carousel's picture) shows that element, a page with more a one-line mention.
  const Point offset = contentOffset();
  // A child holding this point is marked "front".
  const Point middle{offset.x + bounds().width() / 2, offset.y + bounds().height() / 2};
  const Size b = bounds().size;
  const bool horizontal = contentSize_.width > b.width || contentSize_.height <= b.height;
  for (auto& sub : subviews()) {
    if (isPageOutOfView(*sub)) {
      OutlineBuilder page(false);
      page.visit(*sub);
      std::vector<OutlineItem> lines = page.take();
      // A page that yields no lines is left out of the outline.
      if (lines.empty()) continue;
      OutlineItem line;
      if (lines.size() == 1) {
        line = std::move(lines.front());
      } else {
        const double size = horizontal ? b.width : b.height;
        const double at = horizontal ? sub->frame().minX() : sub->frame().minY();
        line.kind = "Page";
        // Name and view are kept only when the first line belongs to the page view itself.
        line.name = lines.front().view.lock() == sub ? lines.front().name : std::string();
        line.view = lines.front().view.lock() == sub ? lines.front().view : std::weak_ptr<View>();
        // The page number comes from the page's leading edge: minX 640 with width 320 gives "2".
        line.details = {std::to_string(static_cast<int>(std::floor((at + kEps) / size))), "out of view"};
      }
      line.actionable = false;
      line.activate = nullptr;
      builder.add(std::move(line));
      continue;
    }
    // Remembers the index so the subview's own item can be found after the visit.
    const size_t at = builder.items().size();
    builder.visit(*sub);
    OutlineItem* item = builder.itemAt(at);
    if (item && item->view.lock() == sub && !sub->isHidden() && sub->frame().contains(middle)) {
      item->states.push_back("front");
    }
  }
}

namespace test {

bool drag(ScrollView& scrollView, Point toOffset, Point velocity) {
  // Does nothing and answers false when scrolling or touches are off; otherwise one move, then a
  // release with the given velocity.
  if (!scrollView.isScrollEnabled() || !scrollView.acceptsTouches()) return false;
  auto keep = scrollView.shared_from_this();
  scrollView.beginDragging();
  scrollView.dragTo(toOffset);
  scrollView.endDragging(velocity);
  return true;
}

bool drag(const std::shared_ptr<ScrollView>& scrollView, Point toOffset, Point velocity) {
  return scrollView && drag(*scrollView, toOffset, velocity);
}

}  // namespace test

}  // namespace ui
