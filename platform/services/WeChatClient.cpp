/*
 * Holds the registered app id and at most one queued response under a mutex. handleOpenURL
 * consumes a URL whose scheme equals the app id and hands the queued response, once, to the
 * delegate. The send calls only record their arguments. reset clears the base record and both
 * fields.
 */
#include "platform/services/WeChatClient.h"

namespace svc {

WeChatClient& WeChatClient::shared() {
  static WeChatClient client;
  return client;
}

bool WeChatClient::registerApp(const std::string& appId, const std::string& description) {
  {
    // The lock is scoped so that record runs without it.
    std::lock_guard<std::mutex> lock(mutex_);
    appId_ = appId;
  }
  record("registerApp", {{"appId", appId}, {"description", description}});
  return true;
}

bool WeChatClient::handleOpenURL(const std::string& url, WeChatDelegate* delegate) {
  std::unique_ptr<WeChatResponse> response;
  bool consumed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto colon = url.find(':');
    // Before registration (empty id) no URL is consumed.
    consumed = !appId_.empty() && colon != std::string::npos && url.substr(0, colon) == appId_;
    // Moving empties queued_, so a response goes to at most one URL; with no delegate it is
    // dropped.
    if (consumed) response = std::move(queued_);
  }
  record("handleOpenURL", {{"url", url}, {"hasDelegate", delegate != nullptr}, {"consumed", consumed}});
  // The delegate runs outside the lock, so it can call back into this client without deadlocking.
  if (response && delegate) delegate->onResp(*response);
  return consumed;
}

bool WeChatClient::sendReq(const WeChatRequest& request) {
  record("sendReq", {{"type", request.type}, {"fields", request.fields}});
  return true;
}

bool WeChatClient::sendResp(const WeChatResponse& response) {
  record("sendResp", {{"type", response.type},
                      {"errCode", response.errCode},
                      {"errStr", response.errStr},
                      {"fields", response.fields}});
  return true;
}

bool WeChatClient::sendAuthReq(const WeChatRequest& request, const std::shared_ptr<ui::ViewController>& viewController,
                               WeChatDelegate* delegate) {
  record("sendAuthReq", {{"type", request.type},
                         {"fields", request.fields},
                         {"hasViewController", viewController != nullptr},
                         {"hasDelegate", delegate != nullptr}});
  return true;
}

std::string WeChatClient::registeredAppId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appId_;
}

void WeChatClient::deliverOnNextURL(WeChatResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces any response still queued.
  queued_ = std::make_unique<WeChatResponse>(std::move(response));
}

void WeChatClient::reset() {
  CallRecorder::reset();
  std::lock_guard<std::mutex> lock(mutex_);
  appId_.clear();
  queued_.reset();
}

}  // namespace svc
