/*
 * Records each payment request and keeps only its callback until a test finishes the payment. A
 * second payOrder replaces the first callback, which is then never called.
 */
#include "platform/services/AlipayClient.h"

namespace svc {

AlipayClient& AlipayClient::shared() {
  static AlipayClient client;
  return client;
}

void AlipayClient::payOrder(const std::string& orderString, const std::string& scheme, Callback callback) {
  record("payOrder", {{"orderString", orderString}, {"scheme", scheme}});
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = std::move(callback);
}

bool AlipayClient::completePayment(const Value& resultDic) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out under the lock and called after it, so the callback runs at most once and may
    // itself call payOrder without deadlocking.
    callback.swap(pending_);
  }
  if (!callback) return false;
  callback(resultDic);
  return true;
}

void AlipayClient::reset() {
  CallRecorder::reset();
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = nullptr;
}

}  // namespace svc
