#pragma once
// The one road to the back end: signs the parameters with the stored sign-in, posts them over
// HTTP and hands the decoded answer back on the main thread, covering the app window with a busy
// overlay meanwhile (through the installed RequestFeedback). Empty or non-object answers and
// transport failures are reported here with toasts and a CallFailure; the screens' conventions
// around a call live in logic/core/net/Call.h.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "logic/core/net/CallFailure.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace core {

class RequestCenter {
 public:
  // The decoded answer: always a JSON object.
  using Success = std::function<void(const Value& answer)>;
  using OnFailure = std::function<void(const CallFailure& failure)>;
  using TextSuccess = std::function<void(const std::string& body)>;

  static RequestCenter& shareRequestCenter();

  // Signed form POST to Config baseUrl + "/" + path; 8-second time-out.
  void sendRequestPostUrl(const std::string& path, const Value& params, Success success, OnFailure failure = nullptr);
  // The size an uploaded image is redrawn at.
  static constexpr ui::Size kUploadImageSize{120, 120};
  // Signed multipart upload of the image redrawn at kUploadImageSize, as the JPEG part "img" named ".png".
  void sendRequestImageUrl(const std::string& path, const ui::Image& image, Success success,
                           OnFailure failure = nullptr);

  // The signature of `params` (Encryption).
  std::string md5Dic(const Value& params) const;
  // The image stretched into exactly `size` points at scale 1; aspect not kept.
  static ui::Image imageWithImage(const ui::Image& image, ui::Size size);
  // JPEG bytes of the image; quality 0..1.
  static std::string jpegData(const ui::Image& image, double quality);

  // Not used by the screens. A GET with "&mk=<signature>" appended to the path and the
  // parameters as the query (no sign-in added).
  void sendRequestGetUrl(std::string path, const Value& params, Success success, OnFailure failure = nullptr);
  // The signed POST, answered with the undecoded body.
  void requestBackStrPostUrl(const std::string& path, const Value& params, TextSuccess success,
                             OnFailure failure = nullptr);
  // Upload with `infoDic` as the fields unchanged (no sign-in, no signature) and the first image
  // of `imageDic` in a file part named by its key.
  void sendRequestImageUrl(const std::string& path, const Value& infoDic,
                           const std::vector<std::pair<std::string, ui::Image>>& imageDic, Success success,
                           OnFailure failure = nullptr);

 private:
  RequestCenter() = default;
};

}  // namespace core
