#pragma once
// The pull-to-refresh component: a pull-down header and a pull-up footer installed in a scroll
// view's (or table's) slots, each running its callback when a refresh starts.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };
std::string refreshStateText(RefreshState s);  // "idle", "pulling", "refreshing", "noMoreData"

class RefreshComponent : public View, public ScrollObserver {
 public:
  using Callback = std::function<void()>;

  ~RefreshComponent() override;

  void setRefreshingBlock(Callback cb) { callback_ = std::move(cb); }
  RefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
  // Shows the refreshing state and runs the callback now (nothing when already refreshing).
  virtual void beginRefreshing();
  virtual void endRefreshing();
  // How many times the callback has run.
  int callbackCount() const { return callbackCount_; }

  std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }
  // Called by ScrollView when the component is installed in / removed from a slot.
  virtual void attach(ScrollView* scrollView);
  virtual void detach();

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder&) const override {}

 protected:
  RefreshComponent();
  virtual void setState(RefreshState s);
  void runCallback();
  // The insets the component added to its scroll view while refreshing.
  void setExtraInset(double top, double bottom);

  std::weak_ptr<ScrollView> scrollView_;
  ScrollView* scrollViewRaw_ = nullptr;
  RefreshState state_ = RefreshState::Idle;

 private:
  Callback callback_;
  int callbackCount_ = 0;
  double extraTop_ = 0;
  double extraBottom_ = 0;
};

class RefreshHeader : public RefreshComponent {
 public:
  static constexpr double kHeight = 54;
  static constexpr const char* kDefaultLastUpdatedKey = "RefreshHeaderLastUpdatedTimeKey";

  RefreshHeader();
  static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(Callback cb);

  void beginRefreshing() override;
  // Ends the refresh and keeps now as the last update time under the header's key.
  void endRefreshing() override;

  // "下拉可以刷新", "松开立即刷新" or "正在刷新数据中...".
  std::string stateText() const;
  // "最后更新：今天 HH:mm" / "最后更新：MM-dd HH:mm" / "最后更新：yyyy-MM-dd HH:mm" / "最后更新：无记录".
  std::string lastUpdatedTimeText() const;
  const std::string& lastUpdatedTimeKey() const { return key_; }
  void setLastUpdatedTimeKey(const std::string& k) { key_ = k; }
  // Seconds since 1970, kept in memory per key for the life of the process.
  std::optional<double> lastUpdatedTime() const;

  // The last-update caption for a time, relative to `now`, in local time.
  static std::string formatLastUpdated(std::optional<double> time, double now);
  static void clearLastUpdatedTimes();

  void attach(ScrollView* scrollView) override;
  void observedScrollViewDidScroll(ScrollView&) override;
  void observedScrollViewDidEndDragging(ScrollView&) override;
  void describeOutline(OutlineItem& item) const override;

 private:
  std::string key_ = kDefaultLastUpdatedKey;
  std::shared_ptr<Label> stateLabel_;
  std::shared_ptr<Label> timeLabel_;
  void setState(RefreshState s) override;
};

class RefreshFooter : public RefreshComponent {
 public:
  static constexpr double kHeight = 44;

  RefreshFooter();
  static std::shared_ptr<RefreshFooter> footerWithRefreshingBlock(Callback cb);

  void beginRefreshing() override;  // nothing while no more data
  void endRefreshing() override;
  // Ends loading and stays in the no-more-data state, where pulling up loads nothing.
  void endRefreshingWithNoMoreData();
  void resetNoMoreData();

  void attach(ScrollView* scrollView) override;
  void observedScrollViewDidScroll(ScrollView&) override;
  void observedScrollViewDidEndDragging(ScrollView&) override;

 private:
  void place();
};

namespace test {

// A drag past the top edge (beyond the header's height) and a release at rest. Answers
// whether the header started refreshing.
bool pullDown(ScrollView& scrollView);
bool pullDown(const std::shared_ptr<ScrollView>& scrollView);
// A drag past the bottom edge and a release. Answers whether the footer started loading.
bool pullUp(ScrollView& scrollView);
bool pullUp(const std::shared_ptr<ScrollView>& scrollView);

}  // namespace test

}  // namespace ui
