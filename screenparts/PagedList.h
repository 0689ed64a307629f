#pragma once
// The paged lists' refresh convention, written once (addRefreshHeaderAndFooter): a parameter
// dictionary kept for the screen's life, the paging state (core::PagingState: page counter,
// current answer, no-more-data) and the table's pull-down header and pull-up footer showing it.
//
//   list_ = std::make_shared<screenparts::PagedList>(self, table, "app/User/my_ollection",
//                                             Value{{"user_id", uid}, {"fav_type", "goods"}});
//   list_->setOnLoad([this](const Value& answer) { ...replace rows...; list_->setPage(2); });
//   list_->setOnMore([this](const Value& answer) {
//     if (rows.empty()) return screenparts::PagedList::More::NoMoreData;
//     ...append rows...; return screenparts::PagedList::More::Appended;   // the counter goes up by one
//   });
//   list_->addRefreshHeaderAndFooter();
//   list_->beginRefresh();
//
// Load (pull-down): resets the footer's no-more-data state, sets "page" = "1", runs the network
// pre-check (toast, header ended, nothing sent) and sends; every branch of the answer ends the
// header, then a passing answer goes to onLoad (a refused one changes nothing more). The
// "Hacker!" rule and the request layer's toasts come from core::Call.
// Load-more (pull-up): sets "page" to the counter, pre-check (toast, footer ended) and sends;
// the footer's loading ends on every branch: normally, or in the no-more-data state when the
// gate or onMore says so. A load-more answer that arrives after a newer load started is dropped
// (only the footer ends). A load answer that arrives after a newer load started is dropped too.
#include <functional>
#include <memory>
#include <string>

#include "logic/core/net/Call.h"
#include "logic/core/paging/PagingState.h"
#include "platform/foundation/Value.h"

namespace ui {
class ScrollView;
class ViewController;
}  // namespace ui

namespace screenparts {

class PagedList : public std::enable_shared_from_this<PagedList> {
 public:
  // What a passing load-more answer did: Appended (the counter goes up by one, the footer ends
  // normally), NoMoreData (the footer ends in its no-more-data state) or Idle (the footer ends
  // normally, the counter stays).
  using More = core::PagingState::More;

  PagedList(std::weak_ptr<ui::ViewController> screen, std::weak_ptr<ui::ScrollView> table, std::string path,
            Value params = Value::object());

  // The request parameters, kept across requests; "page" is set before each send.
  Value& params() { return params_; }
  const Value& params() const { return params_; }
  // The page the next load-more asks for (0 until a screen sets it).
  int page() const { return state_.page(); }
  void setPage(int page) { state_.setPage(page); }

  void setOnLoad(std::function<void(const Value& answer)> f) { onLoad_ = std::move(f); }
  void setOnMore(std::function<More(const Value& answer)> f) { onMore_ = std::move(f); }
  // Both of the above as members of the screen, called while it lives (a load-more answer that
  // finds it gone changes nothing).
  template <class Screen>
  void setHandlers(std::weak_ptr<Screen> screen, void (Screen::*onLoad)(const Value&),
                   More (Screen::*onMore)(const Value&)) {
    setOnLoad([screen, onLoad](const Value& answer) {
      if (auto self = screen.lock()) ((*self).*onLoad)(answer);
    });
    setOnMore([screen, onMore](const Value& answer) {
      auto self = screen.lock();
      return self ? ((*self).*onMore)(answer) : More::Idle;
    });
  }
  // Checked on a load-more answer before the success test (passing or refused): true ends the
  // footer in the no-more-data state and nothing else happens (e.g. page > "pageamount").
  void setMoreGate(std::function<bool(const Value& answer)> f) { gate_ = std::move(f); }

  // Installs a new header running load() and, unless headerOnly, a new footer running
  // loadMore(), replacing earlier ones (a footer in the no-more-data state starts over).
  void addRefreshHeaderAndFooter(bool headerOnly = false);
  // Starts the header's refresh, which runs the load.
  void beginRefresh();

  // The header's and the footer's callbacks.
  void load();
  void loadMore();

 private:
  void endHeader();
  void endFooter(bool noMoreData);
  // This list while `ticket` is current, else null.
  std::function<std::shared_ptr<PagedList>()> currentFor(core::PagingState::Ticket ticket);

  std::weak_ptr<ui::ViewController> screen_;
  std::weak_ptr<ui::ScrollView> table_;
  std::string path_;
  Value params_;
  core::PagingState state_;
  std::function<void(const Value&)> onLoad_;
  std::function<More(const Value&)> onMore_;
  std::function<bool(const Value&)> gate_;
};

}  // namespace screenparts
