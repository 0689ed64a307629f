#pragma once
// Ends a list's refreshing once, whichever branch of a call runs. Each callback of the call holds
// one shared RefreshSettle and calls it; when no callback runs at all (the "Hacker!" branch), the
// ending runs when the call lets go of its callbacks, posted to the main queue.
//
//   auto settle = std::make_shared<core::RefreshSettle>([weak] { ...end the header... });
//   Call(...).onSuccess([settle](const Value&) { (*settle)(); ... })
//            .onFailure([settle](const CallFailure&) { (*settle)(); })
//            .send();
#include <functional>
#include <utility>

#include "platform/foundation/RunLoop.h"

namespace core {

class RefreshSettle {
 public:
  explicit RefreshSettle(std::function<void()> end) : end_(std::move(end)) {}
  RefreshSettle(const RefreshSettle&) = delete;
  RefreshSettle& operator=(const RefreshSettle&) = delete;
  ~RefreshSettle() {
    if (end_) sys::RunLoop::main().post(std::move(end_));
  }

  // Runs the ending now, unless it has run already.
  void operator()() {
    if (auto end = std::move(end_)) {
      end_ = nullptr;
      end();
    }
  }

 private:
  std::function<void()> end_;
};

}  // namespace core
