/*
 * Drives a table's pull-to-refresh paging for one request path: the constructor fixes the
 * parameter dictionary, addRefreshHeaderAndFooter wires the header to load and the footer to
 * loadMore, and each request takes a ticket from the paging state. Every answer callback goes
 * through currentFor, so an answer whose ticket was replaced, or whose list is gone, leaves the
 * list alone. The list must be owned by a shared_ptr: weak_from_this is empty otherwise, and the
 * callbacks then never find it.
 */
#include "screenparts/PagedList.h"

#include "logic/core/paging/RefreshCall.h"
#include "logic/core/paging/RefreshSettle.h"
#include "platform/ui/ViewController.h"
#include "screenparts/TablePullRefresh.h"

namespace screenparts {

PagedList::PagedList(std::weak_ptr<ui::ViewController> screen, std::weak_ptr<ui::ScrollView> table, std::string path,
                     Value params)
    : screen_(std::move(screen)), table_(std::move(table)), path_(std::move(path)), params_(std::move(params)) {
  // Anything that is not an object (null, say) becomes {}, so the "page" assignments before each
  // send always have an object to write into.
  if (!params_.is_object()) params_ = Value::object();
}

void PagedList::addRefreshHeaderAndFooter(bool headerOnly) {
  auto table = table_.lock();
  if (!table) return;
  // The table's header and footer hold only a weak reference, so once the list is destroyed a pull
  // does nothing.
  std::weak_ptr<PagedList> weak = weak_from_this();
  headerAddRefresh(*table, [weak] {
    if (auto self = weak.lock()) self->load();
  });
  if (!headerOnly) {
    footerAddRefresh(*table, [weak] {
      if (auto self = weak.lock()) self->loadMore();
    });
  }
}

void PagedList::beginRefresh() {
  if (auto table = table_.lock()) headerBeginRefresh(*table);
}

void PagedList::endHeader() {
  if (auto table = table_.lock()) headerEndRefresh(*table);
}

void PagedList::endFooter(bool noMoreData) {
  auto table = table_.lock();
  if (!table) return;
  if (noMoreData) footerEndRefreshNoMoreData(*table);
  else footerEndRefresh(*table);
}

void PagedList::load() {
  // The footer's no-more-data state is cleared before the first page is asked for again, so
  // load-more can run after a fresh load.
  if (auto table = table_.lock()) footerResetNoMoreData(*table);
  params_["page"] = core::PagingState::loadPageParam();
  // beginLoad issues a new ticket; answers carrying an earlier one fail the current check from now
  // on.
  auto current = currentFor(state_.beginLoad());
  core::Refresh refresh;
  refresh.isCurrent = [current] { return current() != nullptr; };
  refresh.end = [current] {
    if (auto self = current()) self->endHeader();
  };
  refresh.onLoad = [current](const Value& answer, core::RefreshSettle& settle) {
    // settle runs even for a stale answer; only the handler is skipped.
    settle();
    if (auto self = current(); self && self->onLoad_) self->onLoad_(answer);
  };
  core::sendRefresh(core::Call(screen_.lock(), path_, params_), std::move(refresh));
}

void PagedList::loadMore() {
  // The page is taken from the counter before beginMore issues the ticket.
  params_["page"] = state_.morePageParam();
  core::PagingState::Ticket ticket = state_.beginMore();
  // Weak: the settle may run after the call has let go (posted), and the list is not the asker.
  std::weak_ptr<PagedList> weak = weak_from_this();
  // Outcome of the answer: normal end unless decided otherwise.
  auto noMore = std::make_shared<bool>(false);
  // The flag is read when settle runs, so each branch sets it before calling settle.
  auto settle = std::make_shared<core::RefreshSettle>([weak, noMore] {
    if (auto self = weak.lock()) self->endFooter(*noMore);
  });
  auto current = currentFor(ticket);
  bool sent = core::Call(screen_.lock(), path_, params_)
                  .onSuccess([current, ticket, settle, noMore](const Value& answer) {
                    if (auto self = current()) {
                      // The gate is consulted first; when it says stop, onMore_ is not called.
                      // With neither gate nor onMore_ set, the footer ends normally.
                      if (self->gate_ && self->gate_(answer)) {
                        *noMore = self->state_.finishMore(ticket, More::NoMoreData);
                      } else if (self->onMore_) {
                        More more = self->onMore_(answer);
                        *noMore = self->state_.finishMore(ticket, more);
                      }
                    }
                    (*settle)();
                  })
                  .onRefused([current, ticket, settle, noMore](const Value& answer) {
                    // A refused answer consults only the gate; otherwise the footer ends normally.
                    auto self = current();
                    if (self && self->gate_ && self->gate_(answer))
                      *noMore = self->state_.finishMore(ticket, More::NoMoreData);
                    (*settle)();
                  })
                  .onFailure([settle](const core::CallFailure&) { (*settle)(); })
                  .send();
  // When the call is not sent, the footer is ended here, so it never stays spinning.
  if (!sent) (*settle)();
}

std::function<std::shared_ptr<PagedList>()> PagedList::currentFor(core::PagingState::Ticket ticket) {
  // Weak: the call holds the screen, not its list, which the screen may replace meanwhile.
  std::weak_ptr<PagedList> weak = weak_from_this();
  // Null once the list is destroyed or a newer ticket has replaced this one.
  return [weak, ticket]() -> std::shared_ptr<PagedList> {
    auto self = weak.lock();
    return self && self->state_.isCurrent(ticket) ? self : nullptr;
  };
}

}  // namespace screenparts
