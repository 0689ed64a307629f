/*
 * Wraps a Call so that all three callbacks share one RefreshSettle, whose ending checks isCurrent
 * at the moment it runs.
 */
#include "logic/core/paging/RefreshCall.h"

#include <memory>
#include <utility>

namespace core {

bool sendRefresh(Call call, Refresh refresh) {
  auto isCurrent = std::move(refresh.isCurrent);
  auto settle = std::make_shared<RefreshSettle>([isCurrent, end = std::move(refresh.end)] {
    if (isCurrent() && end) end();
  });
  return call
      .onSuccess([isCurrent, settle, onLoad = std::move(refresh.onLoad)](const Value& answer) {
        // onLoad runs before the settle, so it may end the refresh earlier; the settle call after
        // it then does nothing.
        if (isCurrent() && onLoad) onLoad(answer, *settle);
        (*settle)();
      })
      .onRefused([isCurrent, settle, onRefused = std::move(refresh.onRefused)](const Value& answer) {
        (*settle)();
        if (isCurrent() && onRefused) onRefused(answer);
      })
      .onFailure([settle](const CallFailure&) { (*settle)(); })
      .send();
}

}  // namespace core
