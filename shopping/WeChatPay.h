#pragma once
// Requests and responses to the WeChat client: every kind of shared message, authorisation,
// cards, the business web view and the WeChat Pay request built from the prepay server's answer.
// Binary data (images, files, emoticons) is passed as bytes in a std::string; thumb images by
// name.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/Alert.h"

namespace ui {
class ViewController;
}

namespace shopping {

// A media message with its fields set in the client's order.
Value messageWithTitle(const std::string& title, const std::string& description, const Value& mediaObject,
                       const std::string& messageExt, const std::string& messageAction, const std::string& thumbImage,
                       const std::string& mediaTagName);
// A send-message request: the text when bText, else the message.
svc::WeChatRequest requestWithText(const std::string& text, const Value& message, bool bText, int scene);
// A get-message response: the text when bText, else the message.
svc::WeChatResponse responseWithText(const std::string& text, const Value& message, bool bText);

class WeChatRequestHandler {
 public:
  static bool sendText(const std::string& text, int scene);
  static bool sendImageData(const std::string& imageData, const std::string& tagName, const std::string& messageExt,
                            const std::string& action, const std::string& thumbImage, int scene);
  static bool sendLinkURL(const std::string& url, const std::string& tagName, const std::string& title,
                          const std::string& description, const std::string& thumbImage, int scene);
  static bool sendMusicURL(const std::string& musicURL, const std::string& dataURL, const std::string& title,
                           const std::string& description, const std::string& thumbImage, int scene);
  static bool sendVideoURL(const std::string& videoURL, const std::string& title, const std::string& description,
                           const std::string& thumbImage, int scene);
  static bool sendEmotionData(const std::string& emotionData, const std::string& thumbImage, int scene);
  static bool sendFileData(const std::string& fileData, const std::string& extension, const std::string& title,
                           const std::string& description, const std::string& thumbImage, int scene);
  static bool sendAppContentData(const std::string& data, const std::string& extInfo, const std::string& extURL,
                                 const std::string& title, const std::string& description,
                                 const std::string& messageExt, const std::string& messageAction,
                                 const std::string& thumbImage, int scene);
  // `cards`: a list of card objects.
  static bool addCardsToCardPackage(const Value& cards);
  static bool sendAuthRequestScope(const std::string& scope, const std::string& state, const std::string& openID,
                                   const std::shared_ptr<ui::ViewController>& viewController);
  static bool jumpToBizWebviewWithAppID(const std::string& appID, const std::string& description,
                                        const std::string& tousrname, const std::string& extMsg);
  // Fetches prepay parameters (blocking) and sends the pay request. The empty text on success,
  // else the text to show.
  static std::string jumpToBizPay();
};

class WeChatResponseHandler {
 public:
  static bool respText(const std::string& text);
  static bool respImageData(const std::string& imageData, const std::string& messageExt, const std::string& action,
                            const std::string& thumbImage);
  static bool respLinkURL(const std::string& url, const std::string& title, const std::string& description,
                          const std::string& thumbImage);
  static bool respMusicURL(const std::string& musicURL, const std::string& dataURL, const std::string& title,
                           const std::string& description, const std::string& thumbImage);
  static bool respVideoURL(const std::string& videoURL, const std::string& title, const std::string& description,
                           const std::string& thumbImage);
  static bool respEmotionData(const std::string& emotionData, const std::string& thumbImage);
  static bool respFileData(const std::string& fileData, const std::string& extension, const std::string& title,
                           const std::string& description, const std::string& thumbImage);
  static bool respAppContentData(const std::string& data, const std::string& extInfo, const std::string& extURL,
                                 const std::string& title, const std::string& description,
                                 const std::string& messageExt, const std::string& messageAction,
                                 const std::string& thumbImage);
};

class WeChatManagerDelegate {
 public:
  virtual ~WeChatManagerDelegate() = default;
  virtual void managerDidRecvMessageResponse(const svc::WeChatResponse&) {}
  virtual void managerDidRecvAuthResponse(const svc::WeChatResponse&) {}
  virtual void managerDidRecvAddCardResponse(const svc::WeChatResponse&) {}
  virtual void managerDidRecvGetMessageReq(const svc::WeChatRequest&) {}
  virtual void managerDidRecvShowMessageReq(const svc::WeChatRequest&) {}
  virtual void managerDidRecvLaunchFromWeChatReq(const svc::WeChatRequest&) {}
};

// Receives WeChat's responses and requests and passes them to its delegate; shows the result of
// a payment itself.
class WeChatManager : public svc::WeChatDelegate, public ui::AlertViewDelegate {
 public:
  static std::shared_ptr<WeChatManager> sharedManager();

  std::shared_ptr<WeChatManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<WeChatManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  void onResp(const svc::WeChatResponse& response) override;
  void onReq(const svc::WeChatRequest& request) override;

 private:
  std::weak_ptr<WeChatManagerDelegate> delegate_;
};

}  // namespace shopping
