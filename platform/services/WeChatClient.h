#pragma once
// WeChat open-platform client stand-in: registration, URL hand-over and the requests the app sends.
#include <memory>
#include <string>

#include "platform/services/CallRecorder.h"

namespace ui {
class ViewController;
}

namespace svc {

// A request to WeChat, by kind ("SendMessageToWXReq", "SendAuthReq", "PayReq", "JumpToBizWebviewReq",
// "AddCardToWXCardPackageReq", ...) with its fields (a media message as a nested value).
struct WeChatRequest {
  std::string type;
  Value fields = Value::object();
};

struct WeChatResponse {
  std::string type;  // "SendMessageToWXResp", "GetMessageFromWXResp", "PayResp", ...
  int errCode = 0;
  std::string errStr;
  Value fields = Value::object();
};

class WeChatDelegate {
 public:
  virtual ~WeChatDelegate() = default;
  virtual void onReq(const WeChatRequest&) {}
  virtual void onResp(const WeChatResponse&) {}
};

class WeChatClient : public CallRecorder {
 public:
  static WeChatClient& shared();

  bool registerApp(const std::string& appId, const std::string& description);
  // Answers whether the URL was WeChat's (its scheme is the registered app id). A response a
  // test queued with deliverOnNextURL goes to the delegate then.
  bool handleOpenURL(const std::string& url, WeChatDelegate* delegate);
  bool sendReq(const WeChatRequest& request);
  bool sendResp(const WeChatResponse& response);
  bool sendAuthReq(const WeChatRequest& request, const std::shared_ptr<ui::ViewController>& viewController,
                   WeChatDelegate* delegate);

  std::string registeredAppId() const;
  // Tests: the response the next consumed URL hands to the delegate.
  void deliverOnNextURL(WeChatResponse response);
  void reset() override;

 private:
  std::string appId_;
  std::unique_ptr<WeChatResponse> queued_;
};

}  // namespace svc
