/*
 * Builds the JSON-like request and response values the WeChat client takes and hands them to
 * svc::WeChatClient::shared(). Each send or respond method wraps its payload in a media object,
 * puts that into a message via messageWithTitle, and wraps the message with requestWithText or
 * responseWithText; binary payloads are base64-encoded on the way. jumpToBizPay fetches prepay
 * parameters over a blocking GET, checks them and sends a PayReq. The client's later replies come
 * back through WeChatManager, whose onResp and onReq route them by type to a weakly held delegate,
 * except the pay result, which it shows in an alert itself.
 */
#include "shopping/WeChatPay.h"

#include <limits>

#include "logic/core/Config.h"
#include "logic/shopping/DataSigner.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/net/SyncGet.h"

namespace shopping {

namespace {

// Redirects the prepay download follows (to http or https addresses only).
constexpr long kPrepayRedirects = 10;

// Every request and response in this file goes through this one shared client.
svc::WeChatClient& client() { return svc::WeChatClient::shared(); }

// Copies every byte of the string, embedded zero bytes included, into a Bytes buffer before
// encoding.
std::string base64(const std::string& bytes) { return base64StringOfData(Bytes(bytes.begin(), bytes.end())); }

// The media-object builders differ only in their type tag and fields: data payloads (image,
// emoticon, file, app extend) become base64 text, while URL payloads are passed as given.
Value imageObject(const std::string& data) { return {{"type", "image"}, {"imageData", base64(data)}}; }
Value webpageObject(const std::string& url) { return {{"type", "webpage"}, {"webpageUrl", url}}; }
Value musicObject(const std::string& url, const std::string& dataURL) {
  return {{"type", "music"}, {"musicUrl", url}, {"musicDataUrl", dataURL}};
}
Value videoObject(const std::string& url) { return {{"type", "video"}, {"videoUrl", url}}; }
Value emoticonObject(const std::string& data) { return {{"type", "emoticon"}, {"emoticonData", base64(data)}}; }
Value fileObject(const std::string& data, const std::string& extension) {
  return {{"type", "file"}, {"fileExtension", extension}, {"fileData", base64(data)}};
}
// The app data goes under the same fileData key that fileObject uses.
Value appExtendObject(const std::string& data, const std::string& extInfo, const std::string& url) {
  return {{"type", "appExtend"}, {"extInfo", extInfo}, {"url", url}, {"fileData", base64(data)}};
}

// Media messages are never sent as text: the text is empty and bText false, so requestWithText
// keeps only the message.
bool sendMedia(const Value& message, int scene) { return client().sendReq(requestWithText("", message, false, scene)); }
// Same as sendMedia, but the message goes back as a response through sendResp and has no scene.
bool respondMedia(const Value& message) { return client().sendResp(responseWithText("", message, false)); }

// Only a whole zero is success: the integer 0, or a text of a sign and zeros. Any other text
// ("", "abc", " 0", "0.5") or any number written with a fraction or exponent (0.0, or 1e-400,
// which the parser reads as 0.0) is a refusal as any non-zero code is.
bool isZeroCode(const Value& code) {
  if (code.is_number_integer()) return code.get<long long>() == 0;
  // Text must match the pattern as a whole: "0", "-00" and "+0" pass, while "00a" does not.
  return code.is_string() && sys::matchesWhole(code.get_ref<const std::string&>(), "[+-]?0+");
}

}  // namespace

// Keys are filled from the arguments by name; callers without a media tag pass the empty string
// for mediaTagName.
Value messageWithTitle(const std::string& title, const std::string& description, const Value& mediaObject,
                       const std::string& messageExt, const std::string& messageAction, const std::string& thumbImage,
                       const std::string& mediaTagName) {
  return {{"title", title},           {"description", description},     {"mediaObject", mediaObject},
          {"messageExt", messageExt}, {"messageAction", messageAction}, {"mediaTagName", mediaTagName},
          {"thumbImage", thumbImage}};
}

// The type, bText and scene are set first; then exactly one of text or message is added, so a text
// request carries no message key and a media request no text key.
svc::WeChatRequest requestWithText(const std::string& text, const Value& message, bool bText, int scene) {
  svc::WeChatRequest request{"SendMessageToWXReq", {{"bText", bText}, {"scene", scene}}};
  if (bText) {
    request.fields["text"] = text;
  } else {
    request.fields["message"] = message;
  }
  return request;
}

// Same shape as requestWithText but without a scene field.
svc::WeChatResponse responseWithText(const std::string& text, const Value& message, bool bText) {
  svc::WeChatResponse response;
  response.type = "GetMessageFromWXResp";
  response.fields = {{"bText", bText}};
  if (bText) {
    response.fields["text"] = text;
  } else {
    response.fields["message"] = message;
  }
  return response;
}

bool WeChatRequestHandler::sendText(const std::string& text, int scene) {
  // nullptr becomes a null Value for the unused message, which requestWithText drops because bText
  // is true.
  return client().sendReq(requestWithText(text, nullptr, true, scene));
}

bool WeChatRequestHandler::sendImageData(const std::string& imageData, const std::string& tagName,
                                         const std::string& messageExt, const std::string& action,
                                         const std::string& thumbImage, int scene) {
  // The image has no title or description; tagName, messageExt and action go into the message as
  // given.
  return sendMedia(messageWithTitle("", "", imageObject(imageData), messageExt, action, thumbImage, tagName), scene);
}

bool WeChatRequestHandler::sendLinkURL(const std::string& url, const std::string& tagName, const std::string& title,
                                       const std::string& description, const std::string& thumbImage, int scene) {
  // Of the sends that carry a title, only the link also carries a tag name.
  return sendMedia(messageWithTitle(title, description, webpageObject(url), "", "", thumbImage, tagName), scene);
}

bool WeChatRequestHandler::sendMusicURL(const std::string& musicURL, const std::string& dataURL,
                                        const std::string& title, const std::string& description,
                                        const std::string& thumbImage, int scene) {
  return sendMedia(messageWithTitle(title, description, musicObject(musicURL, dataURL), "", "", thumbImage, ""), scene);
}

bool WeChatRequestHandler::sendVideoURL(const std::string& videoURL, const std::string& title,
                                        const std::string& description, const std::string& thumbImage, int scene) {
  return sendMedia(messageWithTitle(title, description, videoObject(videoURL), "", "", thumbImage, ""), scene);
}

bool WeChatRequestHandler::sendEmotionData(const std::string& emotionData, const std::string& thumbImage, int scene) {
  return sendMedia(messageWithTitle("", "", emoticonObject(emotionData), "", "", thumbImage, ""), scene);
}

bool WeChatRequestHandler::sendFileData(const std::string& fileData, const std::string& extension,
                                        const std::string& title, const std::string& description,
                                        const std::string& thumbImage, int scene) {
  return sendMedia(messageWithTitle(title, description, fileObject(fileData, extension), "", "", thumbImage, ""),
                   scene);
}

bool WeChatRequestHandler::sendAppContentData(const std::string& data, const std::string& extInfo,
                                              const std::string& extURL, const std::string& title,
                                              const std::string& description, const std::string& messageExt,
                                              const std::string& messageAction, const std::string& thumbImage,
                                              int scene) {
  return sendMedia(messageWithTitle(title, description, appExtendObject(data, extInfo, extURL), messageExt,
                                    messageAction, thumbImage, ""),
                   scene);
}

bool WeChatRequestHandler::addCardsToCardPackage(const Value& cards) {
  // The card list goes through unchanged as cardAry; an empty list is sent as it is.
  return client().sendReq({"AddCardToWXCardPackageReq", {{"cardAry", cards}}});
}

bool WeChatRequestHandler::sendAuthRequestScope(const std::string& scope, const std::string& state,
                                                const std::string& openID,
                                                const std::shared_ptr<ui::ViewController>& viewController) {
  // The shared manager is passed as a raw pointer; the function-local static in sharedManager
  // keeps it alive, and the auth answer comes back to onResp as SendAuthResp.
  return client().sendAuthReq({"SendAuthReq", {{"scope", scope}, {"state", state}, {"openID", openID}}}, viewController,
                              WeChatManager::sharedManager().get());
}

bool WeChatRequestHandler::jumpToBizWebviewWithAppID(const std::string& appID, const std::string& description,
                                                     const std::string& tousrname, const std::string& extMsg) {
  // The app is registered with appID on every call, and this happens before the jump request is
  // sent.
  client().registerApp(appID, description);
  return client().sendReq({"JumpToBizWebviewReq", {{"tousrname", tousrname}, {"extMsg", extMsg}, {"webType", 0}}});
}

std::string WeChatRequestHandler::jumpToBizPay() {
  // Blocks the caller for the whole download. The pay fields are copied into the PayReq under
  // renamed keys (partnerid becomes partnerId and so on), with the time stamp as an unsigned
  // 32-bit number.
  const std::string url = core::Config::shared().payment().wechatPrepayUrl;
  // A plain download: redirects are followed, whatever the status the body is the answer.
  const sys::SyncGetResult result = sys::syncGet(url, 8, 1 << 20, kPrepayRedirects);
  // A failed download and an empty body both end here with the same text to show.
  if (!result.ok || result.body.empty()) return "服务器返回错误";
  // The URL is logged only once a body has arrived.
  sys::log("url:" + url);
  const Value answer = sys::parseValue(result.body);
  // Any result that is not a JSON object, such as an array or a bare number, is refused here.
  if (!answer.is_object()) return "服务器返回错误，未获取到json对象";
  // A missing, null or structured "retcode" is refused like any other that is not zero.
  if (!isZeroCode(sys::member(answer, "retcode"))) return sys::memberText(answer, "retmsg");
  // Every pay field must be there; the time stamp must fit the client's 32 bits.
  for (const char* key : {"partnerid", "prepayid", "noncestr", "timestamp", "package", "sign"}) {
    // Example: "prepayid": "", "sign": null or a nested object fails this check, so no PayReq goes
    // out with a blank or structured field.
    const Value& v = sys::member(answer, key);
    if (!(v.is_string() || v.is_number()) || sys::textValue(v).empty()) return "服务器返回错误";
  }
  const long long timestamp = sys::intValue(sys::member(answer, "timestamp"));
  // The upper bound is 4294967295: 4294967296 is refused instead of wrapping to 0 in the cast
  // below, and -1 is refused instead of wrapping to 4294967295.
  if (timestamp < 0 || timestamp > std::numeric_limits<std::uint32_t>::max()) return "服务器返回错误";
  // The request is only handed to the client here; the pay outcome arrives later as a PayResp in
  // WeChatManager::onResp, which shows it.
  client().sendReq({"PayReq",
                    {{"partnerId", sys::memberText(answer, "partnerid")},
                     {"prepayId", sys::memberText(answer, "prepayid")},
                     {"nonceStr", sys::memberText(answer, "noncestr")},
                     {"timeStamp", static_cast<std::uint32_t>(timestamp)},
                     {"package", sys::memberText(answer, "package")},
                     {"sign", sys::memberText(answer, "sign")}}});
  // Empty text tells the caller there is nothing to show.
  return "";
}

bool WeChatResponseHandler::respText(const std::string& text) {
  // Each resp method mirrors its send counterpart but goes back through sendResp and has no scene.
  return client().sendResp(responseWithText(text, nullptr, true));
}

bool WeChatResponseHandler::respImageData(const std::string& imageData, const std::string& messageExt,
                                          const std::string& action, const std::string& thumbImage) {
  return respondMedia(messageWithTitle("", "", imageObject(imageData), messageExt, action, thumbImage, ""));
}

bool WeChatResponseHandler::respLinkURL(const std::string& url, const std::string& title,
                                        const std::string& description, const std::string& thumbImage) {
  return respondMedia(messageWithTitle(title, description, webpageObject(url), "", "", thumbImage, ""));
}

bool WeChatResponseHandler::respMusicURL(const std::string& musicURL, const std::string& dataURL,
                                         const std::string& title, const std::string& description,
                                         const std::string& thumbImage) {
  return respondMedia(messageWithTitle(title, description, musicObject(musicURL, dataURL), "", "", thumbImage, ""));
}

bool WeChatResponseHandler::respVideoURL(const std::string& videoURL, const std::string& title,
                                         const std::string& description, const std::string& thumbImage) {
  return respondMedia(messageWithTitle(title, description, videoObject(videoURL), "", "", thumbImage, ""));
}

bool WeChatResponseHandler::respEmotionData(const std::string& emotionData, const std::string& thumbImage) {
  return respondMedia(messageWithTitle("", "", emoticonObject(emotionData), "", "", thumbImage, ""));
}

bool WeChatResponseHandler::respFileData(const std::string& fileData, const std::string& extension,
                                         const std::string& title, const std::string& description,
                                         const std::string& thumbImage) {
  return respondMedia(messageWithTitle(title, description, fileObject(fileData, extension), "", "", thumbImage, ""));
}

bool WeChatResponseHandler::respAppContentData(const std::string& data, const std::string& extInfo,
                                               const std::string& extURL, const std::string& title,
                                               const std::string& description, const std::string& messageExt,
                                               const std::string& messageAction, const std::string& thumbImage) {
  return respondMedia(messageWithTitle(title, description, appExtendObject(data, extInfo, extURL), messageExt,
                                       messageAction, thumbImage, ""));
}

std::shared_ptr<WeChatManager> WeChatManager::sharedManager() {
  // Created on the first call; C++ initialises a local static once even with concurrent callers,
  // and every caller then shares this instance.
  static const auto manager = std::make_shared<WeChatManager>();
  return manager;
}

void WeChatManager::onResp(const svc::WeChatResponse& response) {
  // The delegate is locked once so that it stays alive through the call. If it is gone, message,
  // auth and card responses are dropped while a pay result is still shown; unknown response types
  // are ignored.
  const auto delegate = delegate_.lock();
  if (response.type == "SendMessageToWXResp") {
    if (delegate) delegate->managerDidRecvMessageResponse(response);
  } else if (response.type == "SendAuthResp") {
    if (delegate) delegate->managerDidRecvAuthResponse(response);
  } else if (response.type == "AddCardToWXCardPackageResp") {
    if (delegate) delegate->managerDidRecvAddCardResponse(response);
  } else if (response.type == "PayResp") {
    std::string message;
    // Only errCode 0 counts as success; any other value, negative or positive, is reported
    // together with errStr.
    if (response.errCode == 0) {
      message = "支付结果：成功！";
      sys::logf("支付成功－PaySuccess，retcode = %d", response.errCode);
    } else {
      message = "支付结果：失败！retcode = " + std::to_string(response.errCode) + ", retstr = " + response.errStr;
      sys::logf("错误，retcode = %d, retstr = %s", response.errCode, response.errStr.c_str());
    }
    // The manager's shared instance is the alert's own delegate.
    auto alert = std::make_shared<ui::AlertView>("支付结果", message, sharedManager(), "OK");
    alert->show();
  }
}

void WeChatManager::onReq(const svc::WeChatRequest& request) {
  // Unlike onResp, nothing here works without a delegate, so it returns early; request types other
  // than these three are dropped.
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  if (request.type == "GetMessageFromWXReq") {
    delegate->managerDidRecvGetMessageReq(request);
  } else if (request.type == "ShowMessageFromWXReq") {
    delegate->managerDidRecvShowMessageReq(request);
  } else if (request.type == "LaunchFromWXReq") {
    delegate->managerDidRecvLaunchFromWeChatReq(request);
  }
}

}  // namespace shopping
