/*
 * Builds every back-end call the same way: the busy overlay and network indicator come on, a fresh
 * HTTP client is made, the parameters gain the stored sign-in and then the signature "mk", and
 * only the key names are logged. The answer callbacks made by onAnswer and onFailure end the
 * overlay first. They then turn an empty or non-object answer, or a transport error, into a toast
 * and a CallFailure. Uploads redraw the image with stb resize and encode it as JPEG with stb write
 * before it goes into a multipart part.
 */
#include "logic/core/net/RequestCenter.h"

#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include "logic/core/Config.h"
#include "logic/core/net/Encryption.h"
#include "logic/core/net/RequestFeedback.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"

namespace core {

namespace {

// Seconds; uploads pass 0 to newClient instead, which leaves the client's own time-out in place.
constexpr double kTimeout = 8.0;
constexpr const char* kServerError = "服务器异常";
constexpr const char* kRequestFailed = "请求失败";
constexpr const char* kUploadFailed = "上传失败";

// Built once on first use and shared by every client.
const std::set<std::string>& acceptableTypes() {
  static const std::set<std::string> types = {"application/json", "text/json", "text/javascript", "text/plain",
                                              "text/html"};
  return types;
}

// With baseUrl "B" and path "a/b" this gives "B/a/b"; the path is not escaped.
std::string urlFor(const std::string& path) { return Config::shared().baseUrl() + "/" + path; }

// Path and key names only: the values carry the token and the signature.
void logCall(const char* method, const std::string& path, const Value& fields) {
  std::string keys;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (!keys.empty()) keys += ",";
    keys += it.key();
  }
  sys::log(std::string(method) + " " + path + " keys:" + keys);
}

// Paired with endCall, which every answer and failure callback runs before anything else.
void beginCall(const char* caption) {
  requestFeedback().showBusy(caption);
  requestFeedback().setNetworkIndicator(true);
}

// The caller's parameters with the stored sign-in when both token and user id are stored.
Value withSignIn(const Value& params) {
  // A non-object parameter value is replaced by an empty object, so the indexing below always
  // works on an object.
  Value copy = params.is_object() ? params : Value::object();
  auto& info = SaveInfo::shareSaveInfo();
  Value token = info.token();
  Value userId = info.user_id();
  // With only one of the two stored, neither is added and the call goes out without sign-in.
  if (!token.is_null() && !userId.is_null()) {
    copy["token"] = token;
    copy["user_id"] = userId;
  }
  return copy;
}

// The fields with their signature added as "mk".
Value withSignature(Value fields) {
  // The signature is taken before "mk" is added, so it covers every other field, including the
  // token and user id that withSignIn put in first.
  std::string mk = Encryption::shareEncry().getEncryptionStrbyPostDic(fields);
  fields["mk"] = mk;
  return fields;
}

std::shared_ptr<sys::HttpClient> newClient(double timeout) {
  auto client = sys::HttpClient::create();
  // A time-out of 0 or less keeps the client's default.
  if (timeout > 0) client->setTimeout(timeout);
  client->setAcceptableContentTypes(acceptableTypes());
  client->setMaxAnswerBytes(Config::shared().maxAnswerBytes());
  // A redirect elsewhere would carry the form (token, user id, password) to another server.
  client->setSameOriginRedirects(true);
  return client;
}

void endCall() {
  requestFeedback().setNetworkIndicator(false);
  requestFeedback().endBusy();
}

sys::HttpClient::Success onAnswer(RequestCenter::Success success, RequestCenter::OnFailure failure) {
  return [success = std::move(success), failure = std::move(failure)](const Value& answer) {
    // The overlay ends before either callback runs, so a callback that starts another call keeps
    // that call's own overlay.
    endCall();
    if (!answer.is_object()) {
      // An empty body, or JSON that is not an envelope: the screen would wait forever otherwise.
      requestFeedback().showToast(kServerError);
      // Kind EmptyAnswer with status 0; the last text tells a null body, a discarded parse and any
      // other non-object JSON apart.
      CallFailure empty{CallFailure::Kind::EmptyAnswer, 0, kServerError,
                        answer.is_null()        ? "empty body"
                        : answer.is_discarded() ? "nested too deep"
                                                : "not an object"};
      if (failure) failure(empty);
      return;
    }
    if (success) success(answer);
  };
}

sys::HttpClient::Failure onFailure(RequestCenter::OnFailure failure, const char* toast) {
  return [failure = std::move(failure), toast](const sys::HttpError& error) {
    endCall();
    requestFeedback().showToast(toast);
    if (failure) failure(CallFailure::fromHttpError(error, toast));
  };
}

}  // namespace

// Created on first use and never destroyed.
RequestCenter& RequestCenter::shareRequestCenter() {
  static RequestCenter* center = new RequestCenter();
  return *center;
}

std::string RequestCenter::md5Dic(const Value& params) const {
  return Encryption::shareEncry().getEncryptionStrbyPostDic(params);
}

void RequestCenter::sendRequestPostUrl(const std::string& path, const Value& params, Success success,
                                       OnFailure failure) {
  beginCall("正在请求数据...");
  auto client = newClient(kTimeout);
  // Sign-in first, signature second: the other order would leave the token and user id out of the
  // signature.
  Value fields = withSignature(withSignIn(params));
  logCall("POST", path, fields);
  // failure is copied into both callbacks rather than moved, because either of them may run.
  client->POST(urlFor(path), fields, onAnswer(std::move(success), failure), onFailure(failure, kRequestFailed));
}

void RequestCenter::requestBackStrPostUrl(const std::string& path, const Value& params, TextSuccess success,
                                          OnFailure failure) {
  beginCall("正在请求数据...");
  auto client = newClient(kTimeout);
  // The body comes back undecoded, so onAnswer's object check does not apply here.
  client->setRawResponse(true);
  Value fields = withSignature(withSignIn(params));
  logCall("POST", path, fields);
  client->POST(
      urlFor(path), fields,
      [success = std::move(success)](const Value& body) {
        endCall();
        // A body that is not a string reaches success as an empty text; failure is not called for
        // it.
        if (success) success(body.is_string() ? body.get<std::string>() : std::string());
      },
      onFailure(failure, kRequestFailed));
}

void RequestCenter::sendRequestGetUrl(std::string path, const Value& params, Success success, OnFailure failure) {
  beginCall("正在上传数据...");
  Value query = params.is_object() ? params : Value::object();
  // The signature covers only the query values, with no sign-in, and goes on the path while the
  // query still travels as the parameters.
  path += "&mk=" + md5Dic(query);
  auto client = newClient(kTimeout);
  client->setHeader("Content-Type", "application/json;charset=utf-8");
  // Logs the path only up to its first '&', which drops the appended signature.
  logCall("GET", path.substr(0, path.find('&')), query);
  client->GET(urlFor(path), query, onAnswer(std::move(success), failure), onFailure(failure, kRequestFailed));
}

void RequestCenter::sendRequestImageUrl(const std::string& path, const ui::Image& image, Success success,
                                        OnFailure failure) {
  beginCall("图片正在上传 ...");
  // An empty object with the sign-in added and then signed, so the upload carries the token, user
  // id and mk.
  Value fields = withSignature(withSignIn(Value::object()));
  // Quality 1.0 becomes JPEG quality 100 in jpegData.
  std::string jpeg = jpegData(imageWithImage(image, kUploadImageSize), 1.0);
  auto client = newClient(0);
  logCall("UPLOAD", path, fields);
  client->POSTMultipart(urlFor(path), fields, {sys::FilePart{"img", ".png", "image/jpeg", std::move(jpeg)}},
                        onAnswer(std::move(success), failure), onFailure(failure, kUploadFailed));
}

void RequestCenter::sendRequestImageUrl(const std::string& path, const Value& infoDic,
                                        const std::vector<std::pair<std::string, ui::Image>>& imageDic, Success success,
                                        OnFailure failure) {
  beginCall("图片正在上传 ...");
  // Sent as given: no sign-in and no signature.
  Value fields = infoDic.is_object() ? infoDic : Value::object();
  std::vector<sys::FilePart> files;
  // Entries after the first are ignored; an empty list sends the fields with no file part.
  if (!imageDic.empty()) {
    files.push_back(sys::FilePart{imageDic.front().first, ".png", "image/jpeg",
                                  jpegData(imageWithImage(imageDic.front().second, kUploadImageSize), 1.0)});
  }
  auto client = newClient(0);
  logCall("UPLOAD", path, fields);
  client->POSTMultipart(urlFor(path), fields, std::move(files), onAnswer(std::move(success), failure),
                        onFailure(failure, kUploadFailed));
}

ui::Image RequestCenter::imageWithImage(const ui::Image& image, ui::Size size) {
  // Sizes below 1, including zero or negative ones, become 1, so the buffer is never empty; 120 by
  // 120 gives 120*120*4 = 57600 bytes.
  int width = std::max(1, static_cast<int>(size.width));
  int height = std::max(1, static_cast<int>(size.height));
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
  const auto& in = image.rgba();
  int inWidth = image.pixelWidth();
  int inHeight = image.pixelHeight();
  // An image without pixels draws nothing: the canvas stays transparent.
  if (inWidth > 0 && inHeight > 0 && in.size() >= static_cast<size_t>(inWidth) * inHeight * 4) {
    // Strides of 0 mean tightly packed rows; 4 channels of RGBA.
    stbir_resize_uint8(in.data(), inWidth, inHeight, 0, out.data(), width, height, 0, 4);
  }
  return ui::Image::fromPixels(width, height, std::move(out));
}

std::string RequestCenter::jpegData(const ui::Image& image, double quality) {
  std::string bytes;
  int width = image.pixelWidth();
  int height = image.pixelHeight();
  const auto& rgba = image.rgba();
  // An image without a full RGBA buffer gives empty bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return bytes;
  // Maps 0..1 to 1..100: 1.0 gives 100, 0.5 gives 50 (50.5 truncated), and 0 is raised to 1.
  int q = std::clamp(static_cast<int>(quality * 100 + 0.5), 1, 100);
  // The writer hands over the encoded data in chunks, and each chunk is appended to bytes.
  stbi_write_jpg_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &bytes, width, height, 4, rgba.data(), q);
  return bytes;
}

}  // namespace core
