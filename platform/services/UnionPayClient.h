#pragma once
// UnionPay payment client stand-in.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/CallRecorder.h"

namespace ui {
class ViewController;
}

namespace svc {

class UnionPayClient : public CallRecorder {
 public:
  // code: "success", "fail" or "cancel"; data: the result dictionary (empty when there is none).
  using ResultHandler = std::function<void(const std::string& code, const Value& data)>;

  static UnionPayClient& shared();

  // A payment result comes back as "<scheme>://uppayresult?code=<code>&data=<percent-encoded JSON>".
  // Other URLs are not results: answers false and the handler is not called.
  bool handlePaymentResult(const std::string& url, const ResultHandler& handler);
  bool startPay(const std::string& tn, const std::string& scheme, const std::string& mode,
                const std::shared_ptr<ui::ViewController>& presenter);
};

}  // namespace svc
