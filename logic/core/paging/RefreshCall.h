#pragma once
// A refresh's call, written once: the answers of a refresh that a newer one has overtaken are
// dropped, and the refresh ends once (RefreshSettle) on whichever branch runs, unless overtaken.
//
//   core::Refresh refresh;
//   refresh.isCurrent = [weak, ticket] { ...no newer load began... };
//   refresh.end = [weak] { ...end the header... };
//   refresh.onLoad = [weak](const Value& answer, core::RefreshSettle& settle) { ... };
//   core::sendRefresh(core::Call(...), std::move(refresh));
#include <functional>

#include "logic/core/net/Call.h"
#include "logic/core/paging/RefreshSettle.h"
#include "platform/foundation/Value.h"

namespace core {

struct Refresh {
  // False once a newer refresh started (or its owner went).
  std::function<bool()> isCurrent;
  // Ends the refresh (the header's spinner); runs only while current.
  std::function<void()> end;
  // A current passing answer. It may end the refresh through the settle where it chooses;
  // otherwise the refresh ends after it.
  std::function<void(const Value& answer, RefreshSettle& settle)> onLoad;
  // A current refused answer, after the refresh has ended.
  std::function<void(const Value& answer)> onRefused = nullptr;
};

// Sets the call's three callbacks and sends it; answers what Call::send answers.
bool sendRefresh(Call call, Refresh refresh);

}  // namespace core
