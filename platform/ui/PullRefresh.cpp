/*
 * Header and footer components watch a scroll view as observers. While a finger drags, moving past
 * a threshold turns Idle into Pulling, and moving back turns it into Idle again; a release while
 * Pulling calls beginRefreshing. beginRefreshing adds the component's height to the scroll view's
 * inset so the component stays in view, then runs the callback; endRefreshing takes that inset
 * back and returns to Idle. Each component records the inset it added, so only its own share is
 * given back. The test drivers imitate such a drag and report whether the callback count rose.
 */
#include "platform/ui/PullRefresh.h"

#include <cmath>
#include <ctime>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Outline.h"

namespace ui {

namespace {

// A function-local static, built on first use and shared by every header; entries are keyed by
// lastUpdatedTimeKey.
std::map<std::string, double>& lastUpdatedTimes() {
  static std::map<std::string, double> times;
  return times;
}

// Drops the fraction with floor, so negative times round down, and converts with the reentrant
// localtime_r in the process's time zone.
std::tm localTime(double t) {
  std::time_t secs = static_cast<std::time_t>(std::floor(t));
  std::tm tm{};
  localtime_r(&secs, &tm);
  return tm;
}

// strftime returns 0 when the result does not fit in 64 bytes, which yields an empty string.
std::string format(const char* fmt, const std::tm& tm) {
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

}  // namespace

std::string refreshStateText(RefreshState s) {
  switch (s) {
    case RefreshState::Idle: return "idle";
    case RefreshState::Pulling: return "pulling";
    case RefreshState::Refreshing: return "refreshing";
    case RefreshState::NoMoreData: return "noMoreData";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// ---- RefreshComponent

RefreshComponent::RefreshComponent() { setBackgroundColor(Color::clear()); }

RefreshComponent::~RefreshComponent() = default;

// shared_from_this requires the scroll view to be owned by a shared_ptr. The extra insets start at
// zero because a newly attached view holds none of this component's share. The width follows the
// scroll view, while y and height are kept.
void RefreshComponent::attach(ScrollView* scrollView) {
  scrollViewRaw_ = scrollView;
  scrollView_ = std::static_pointer_cast<ScrollView>(scrollView->shared_from_this());
  extraTop_ = extraBottom_ = 0;
  Rect f = frame();
  setFrame({0, f.y(), scrollView->bounds().width(), f.height()});
}

void RefreshComponent::detach() {
  // The scroll view may be going away: give back the insets only while it is alive.
  if (auto sv = scrollView_.lock()) {
    EdgeInsets in = sv->contentInset();
    in.top -= extraTop_;
    in.bottom -= extraBottom_;
    sv->setContentInset(in);
  }
  // Zeroed even when the scroll view is already gone, so a later attach starts clean.
  extraTop_ = extraBottom_ = 0;
  scrollView_.reset();
  scrollViewRaw_ = nullptr;
}

void RefreshComponent::setState(RefreshState s) { state_ = s; }

// The base version only changes state and runs the callback; the subclasses also add inset and
// move the offset.
void RefreshComponent::beginRefreshing() {
  if (state_ == RefreshState::Refreshing) return;
  setState(RefreshState::Refreshing);
  runCallback();
}

// A pull that never started a refresh is also reset; NoMoreData is left alone.
void RefreshComponent::endRefreshing() {
  if (state_ == RefreshState::Refreshing || state_ == RefreshState::Pulling) setState(RefreshState::Idle);
}

// The count rises even without a callback, so it counts refresh starts. `keep` holds the component
// alive if the callback removes it from its scroll view. The copy keeps the running function alive
// if it calls setRefreshingBlock.
void RefreshComponent::runCallback() {
  ++callbackCount_;
  auto keep = shared_from_this();
  if (callback_) {
    auto cb = callback_;
    cb();
  }
}

void RefreshComponent::setExtraInset(double top, double bottom) {
  auto sv = scrollView_.lock();
  if (!sv) return;
  EdgeInsets in = sv->contentInset();
  in.top += top - extraTop_;
  in.bottom += bottom - extraBottom_;
  extraTop_ = top;
  extraBottom_ = bottom;
  sv->setContentInset(in);
}

// Idle components are skipped, so they appear only while pulling, refreshing or out of data.
void RefreshComponent::describeOutline(OutlineItem& item) const {
  item.kind = "RefreshFooter";
  item.states.push_back(refreshStateText(state_));
  if (state_ == RefreshState::Idle) item.skip = true;
}

// ---- RefreshHeader

RefreshHeader::RefreshHeader() {
  // Sits just above the content origin; the width stays 0 until attach, and the two labels share
  // the 54 points equally.
  setFrame({0, -kHeight, 0, kHeight});
  stateLabel_ = std::make_shared<Label>(Rect{0, 0, 0, kHeight / 2});
  stateLabel_->setFont(Font::boldSystemFont(14));
  stateLabel_->setTextAlignment(TextAlignment::Center);
  timeLabel_ = std::make_shared<Label>(Rect{0, kHeight / 2, 0, kHeight / 2});
  timeLabel_->setFont(Font::boldSystemFont(14));
  timeLabel_->setTextAlignment(TextAlignment::Center);
  addSubview(stateLabel_);
  addSubview(timeLabel_);
  stateLabel_->setText(stateText());
  timeLabel_->setText(lastUpdatedTimeText());
}

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(Callback cb) {
  auto h = std::make_shared<RefreshHeader>();
  h->setRefreshingBlock(std::move(cb));
  return h;
}

// Besides the frame, the labels are widened to the scroll view, since they were built with width
// 0.
void RefreshHeader::attach(ScrollView* scrollView) {
  RefreshComponent::attach(scrollView);
  double w = scrollView->bounds().width();
  setFrame({0, -kHeight, w, kHeight});
  stateLabel_->setFrame({0, 0, w, kHeight / 2});
  timeLabel_->setFrame({0, kHeight / 2, w, kHeight / 2});
}

// endRefreshing stores the time before calling this, so the time caption already shows the new
// update.
void RefreshHeader::setState(RefreshState s) {
  RefreshComponent::setState(s);
  stateLabel_->setText(stateText());
  timeLabel_->setText(lastUpdatedTimeText());
}

// The inset is added first, so the new minimum offset includes it. Example: top inset 64 becomes
// 118 and the offset y becomes -118, which shows the header. While a finger is down the offset is
// left alone; the deceleration settle later uses the new insets.
void RefreshHeader::beginRefreshing() {
  if (state_ == RefreshState::Refreshing) return;
  setState(RefreshState::Refreshing);
  setExtraInset(kHeight, 0);
  if (auto sv = scrollView_.lock(); sv && !sv->isDragging()) {
    // Shows the header: the content moves down by its height.
    sv->setContentOffset({sv->contentOffset().x, sv->minimumContentOffset().y});
  }
  runCallback();
}

// Only a real refresh records the time, not a cancelled pull. After the inset is removed, the
// offset is clamped into the smaller range unless a drag or deceleration will settle it.
void RefreshHeader::endRefreshing() {
  if (state_ != RefreshState::Refreshing && state_ != RefreshState::Pulling) return;
  bool wasRefreshing = state_ == RefreshState::Refreshing;
  if (wasRefreshing) lastUpdatedTimes()[key_] = sys::RunLoop::main().now();
  setExtraInset(0, 0);
  setState(RefreshState::Idle);
  if (auto sv = scrollView_.lock(); sv && !sv->isDragging() && !sv->isDecelerating())
    sv->setContentOffset(sv->clampedOffset(sv->contentOffset()));
}

// Idle and NoMoreData both fall to the default caption.
std::string RefreshHeader::stateText() const {
  switch (state_) {
    case RefreshState::Pulling: return "松开立即刷新";
    case RefreshState::Refreshing: return "正在刷新数据中...";
    default: return "下拉可以刷新";
  }
}

// Empty until some header with this key ends a refresh, and empty again after
// clearLastUpdatedTimes.
std::optional<double> RefreshHeader::lastUpdatedTime() const {
  auto& m = lastUpdatedTimes();
  auto it = m.find(key_);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

std::string RefreshHeader::lastUpdatedTimeText() const {
  return formatLastUpdated(lastUpdatedTime(), sys::RunLoop::main().now());
}

// Compares the calendar day by year and day of year. The same day shows only the time, the same
// year shows month-day and time, and otherwise the full date is shown. Example: 09:05 on an
// earlier day of this year uses "%m-%d %H:%M".
std::string RefreshHeader::formatLastUpdated(std::optional<double> time, double now) {
  if (!time) return "最后更新：无记录";
  std::tm t = localTime(*time), n = localTime(now);
  std::string when;
  if (t.tm_year == n.tm_year && t.tm_yday == n.tm_yday) when = "今天 " + format("%H:%M", t);
  else if (t.tm_year == n.tm_year) when = format("%m-%d %H:%M", t);
  else when = format("%Y-%m-%d %H:%M", t);
  return "最后更新：" + when;
}

void RefreshHeader::clearLastUpdatedTimes() { lastUpdatedTimes().clear(); }

// The threshold lies a full header height past the top inset. Example: inset.top 64 gives -118, so
// y -119 pulls and y -118 returns to Idle. In NoMoreData neither branch matches.
void RefreshHeader::observedScrollViewDidScroll(ScrollView& sv) {
  if (!sv.isDragging() || state_ == RefreshState::Refreshing) return;
  double threshold = -sv.contentInset().top - kHeight;
  double y = sv.contentOffset().y;
  if (state_ == RefreshState::Idle && y < threshold) setState(RefreshState::Pulling);
  else if (state_ == RefreshState::Pulling && y >= threshold) setState(RefreshState::Idle);
}

// endDragging calls this before it computes its settle target, so the inset added here already
// counts.
void RefreshHeader::observedScrollViewDidEndDragging(ScrollView&) {
  if (state_ == RefreshState::Pulling) beginRefreshing();
}

void RefreshHeader::describeOutline(OutlineItem& item) const {
  item.kind = "RefreshHeader";
  item.texts = {stateText(), lastUpdatedTimeText()};
  item.states.push_back(refreshStateText(state_));
  if (state_ == RefreshState::Idle) item.skip = true;
}

// ---- RefreshFooter

RefreshFooter::RefreshFooter() { setFrame({0, 0, 0, kHeight}); }

std::shared_ptr<RefreshFooter> RefreshFooter::footerWithRefreshingBlock(Callback cb) {
  auto f = std::make_shared<RefreshFooter>();
  f->setRefreshingBlock(std::move(cb));
  return f;
}

void RefreshFooter::attach(ScrollView* scrollView) {
  RefreshComponent::attach(scrollView);
  place();
}

// The footer sits under the content, or at the bottom of the visible area when the content is
// short. Example: content 300, bounds 568, inset.top 64 gives y 504. It is re-placed on each
// scroll because the content size may have changed.
void RefreshFooter::place() {
  auto sv = scrollView_.lock();
  if (!sv) return;
  double y = std::max(sv->contentSize().height, sv->bounds().height() - sv->contentInset().top);
  setFrame({0, y, sv->bounds().width(), kHeight});
}

// Adds the footer's height to the bottom inset so the footer can rest in view; the offset is not
// moved.
void RefreshFooter::beginRefreshing() {
  if (state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return;
  setState(RefreshState::Refreshing);
  setExtraInset(0, kHeight);
  runCallback();
}

void RefreshFooter::endRefreshing() {
  if (state_ != RefreshState::Refreshing && state_ != RefreshState::Pulling) return;
  setExtraInset(0, 0);
  setState(RefreshState::Idle);
  if (auto sv = scrollView_.lock(); sv && !sv->isDragging() && !sv->isDecelerating())
    sv->setContentOffset(sv->clampedOffset(sv->contentOffset()));
}

// Allowed from any state, Idle included; the offset is re-clamped after the inset is removed.
void RefreshFooter::endRefreshingWithNoMoreData() {
  setExtraInset(0, 0);
  setState(RefreshState::NoMoreData);
  if (auto sv = scrollView_.lock(); sv && !sv->isDragging() && !sv->isDecelerating())
    sv->setContentOffset(sv->clampedOffset(sv->contentOffset()));
}

void RefreshFooter::resetNoMoreData() {
  if (state_ == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

// Example: content 1000, bounds 568, insets 0 gives a maximum of 432, so the footer starts pulling
// beyond 476.
void RefreshFooter::observedScrollViewDidScroll(ScrollView& sv) {
  place();
  if (!sv.isDragging() || state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return;
  double threshold = sv.maximumContentOffset().y + kHeight;
  double y = sv.contentOffset().y;
  if (state_ == RefreshState::Idle && y > threshold) setState(RefreshState::Pulling);
  else if (state_ == RefreshState::Pulling && y <= threshold) setState(RefreshState::Idle);
}

void RefreshFooter::observedScrollViewDidEndDragging(ScrollView&) {
  if (state_ == RefreshState::Pulling) beginRefreshing();
}

// ---- drivers

namespace test {

namespace {
// The finger starts inside the content and moves past the edge, then lifts at rest.
bool pull(ScrollView& scrollView, Point to) {
  // The first dragTo starts inside the content, so the pull crosses the threshold from Idle.
  // dragTo clamps when bounces is off, and then the threshold may never be passed. The zero
  // velocity means a release at rest.
  if (!scrollView.isScrollEnabled() || !scrollView.acceptsTouches()) return false;
  auto keep = scrollView.shared_from_this();
  scrollView.beginDragging();
  scrollView.dragTo(scrollView.clampedOffset(scrollView.contentOffset()));
  scrollView.dragTo(to);
  scrollView.endDragging({});
  return true;
}
}  // namespace

// Aims 10 points past the threshold. Answers false when there is no header or its count did not
// rise, for example when it was already refreshing.
bool pullDown(ScrollView& scrollView) {
  auto header = scrollView.refreshHeader();
  int before = header ? header->callbackCount() : 0;
  Point to{scrollView.contentOffset().x, -scrollView.contentInset().top - RefreshHeader::kHeight - 10};
  if (!pull(scrollView, to)) return false;
  return header && header->callbackCount() > before;
}

bool pullDown(const std::shared_ptr<ScrollView>& scrollView) { return scrollView && pullDown(*scrollView); }

bool pullUp(ScrollView& scrollView) {
  auto footer = scrollView.refreshFooter();
  int before = footer ? footer->callbackCount() : 0;
  // Aims 10 points past the footer's threshold, measured from the maximum offset.
  Point to{scrollView.contentOffset().x, scrollView.maximumContentOffset().y + RefreshFooter::kHeight + 10};
  if (!pull(scrollView, to)) return false;
  return footer && footer->callbackCount() > before;
}

bool pullUp(const std::shared_ptr<ScrollView>& scrollView) { return scrollView && pullUp(*scrollView); }

}  // namespace test

}  // namespace ui
