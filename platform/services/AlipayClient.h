#pragma once
// Alipay payment client stand-in.
#include <functional>
#include <string>

#include "platform/services/CallRecorder.h"

namespace svc {

class AlipayClient : public CallRecorder {
 public:
  using Callback = std::function<void(const Value& resultDic)>;

  static AlipayClient& shared();

  void payOrder(const std::string& orderString, const std::string& scheme, Callback callback);
  // Tests: finishes the last payment, handing its callback this result; false when none waits.
  bool completePayment(const Value& resultDic);
  void reset() override;

 private:
  Callback pending_;
};

}  // namespace svc
