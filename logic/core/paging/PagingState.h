#pragma once
// The state of a paged list, apart from any widget: the page the next load-more asks for, which
// answer is current, and whether the list has no more data.
//
// A load (page one) makes every answer started before it stale. A load-more's answer is current
// until the next load starts; when it is, its outcome moves the counter or ends the list.
#include <cstdint>
#include <string>

namespace core {

class PagingState {
 public:
  // What a passing load-more answer did.
  enum class More {
    Appended,    // rows came: the counter goes up by one
    NoMoreData,  // the list has no more data until the next load
    Idle,        // nothing changes (e.g. a later test failed)
  };
  // Tells an answer's request from later ones.
  using Ticket = uint64_t;

  // The page the next load-more asks for (0 until set).
  int page() const { return page_; }
  void setPage(int page) { page_ = page; }
  // The "page" parameter of a load-more.
  std::string morePageParam() const { return std::to_string(page_); }
  // The "page" parameter of a load.
  static const char* loadPageParam() { return "1"; }

  bool noMoreData() const { return noMoreData_; }

  // A load starts: no-more-data clears and every earlier ticket goes stale.
  Ticket beginLoad();
  // A load-more starts; its ticket is current until the next load.
  Ticket beginMore() const { return generation_; }
  bool isCurrent(Ticket ticket) const { return ticket == generation_; }
  // The outcome of a load-more answer; a stale one changes nothing. Answers whether the list
  // now ends in its no-more-data state.
  bool finishMore(Ticket ticket, More more);

  // Counts loads started.
  uint64_t loadGeneration() const { return generation_; }

 private:
  int page_ = 0;
  bool noMoreData_ = false;
  Ticket generation_ = 0;
};

}  // namespace core
