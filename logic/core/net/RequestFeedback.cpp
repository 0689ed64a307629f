/*
 * Keeps one installed RequestFeedback behind a function-local shared pointer. It starts as a
 * do-nothing implementation, so requestFeedback always has an object to return.
 */
#include "logic/core/net/RequestFeedback.h"

namespace core {

namespace {

class SilentFeedback : public RequestFeedback {
 public:
  void showBusy(const std::string&) override {}
  void endBusy() override {}
  void showToast(const std::string&) override {}
  void setNetworkIndicator(bool) override {}
};

std::shared_ptr<RequestFeedback>& installedFeedback() {
  static std::shared_ptr<RequestFeedback> feedback = std::make_shared<SilentFeedback>();
  return feedback;
}

}  // namespace

void setRequestFeedback(std::shared_ptr<RequestFeedback> feedback) {
  // Null is replaced by the silent one, which keeps the dereference in requestFeedback valid.
  installedFeedback() = feedback ? std::move(feedback) : std::make_shared<SilentFeedback>();
}

RequestFeedback& requestFeedback() { return *installedFeedback(); }

}  // namespace core
