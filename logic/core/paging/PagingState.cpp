/*
 * beginLoad advances the generation that later finishMore calls compare their tickets against.
 */
#include "logic/core/paging/PagingState.h"

namespace core {

PagingState::Ticket PagingState::beginLoad() {
  noMoreData_ = false;
  return ++generation_;
}

bool PagingState::finishMore(Ticket ticket, More more) {
  if (!isCurrent(ticket)) return false;
  // Idle changes nothing and answers false.
  if (more == More::Appended) ++page_;
  if (more == More::NoMoreData) noMoreData_ = true;
  return more == More::NoMoreData;
}

}  // namespace core
