#include "logic/core/Config.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"

namespace core {

namespace {

constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8080/index.php";
constexpr const char* kDefaultWebHost = "127.0.0.1:8080";
constexpr const char* kDefaultSignWord = "qvtk";
constexpr const char* kDefaultServiceKey = "5a8c3e71b2f4d9061e7c2a94";
constexpr const char* kDefaultWechatAppId = "wx3f9a61c07d2b8e45";
constexpr const char* kDefaultServicePhone = "400-080-1234";
// A page of goods is a few kilobytes: 8 MB is far beyond any real answer, yet small enough to
// decode in well under a second. Pictures are cached whole in memory, so 4 MB each.
constexpr size_t kDefaultMaxAnswerBytes = 8 * 1024 * 1024;
constexpr size_t kDefaultMaxPictureBytes = 4 * 1024 * 1024;
constexpr const char* kDefaultAlipayPartner = "2088000000000000";
constexpr const char* kDefaultAlipaySeller = "pay@example.com";
constexpr const char* kDefaultAlipayNotifyUrl = "http://notify.example.com/alipay/notify";
constexpr const char* kDefaultAlipayShowUrl = "m.alipay.com";
constexpr const char* kDefaultWechatPrepayUrl = "http://wxpay.weixin.qq.com/pub_v2/app/app_pay.php?plat=ios";

std::string env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : std::string(fallback);
}

// The setting as it may be printed in a refusal.
std::string named(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\""; }

std::string withoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

Config& Config::shared() {
  static Config* config = new Config();
  return *config;
}

Config::Config() { reload(); }

void Config::reload() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    readEnvironment();
  }
  applyFolders();
}

void Config::applyFolders() {
  std::string dataDir, resourceDir;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dataDir = dataDir_;
    resourceDir = resourceDir_;
  }
  // Empty leaves the platform's default data folder and no resource folder.
  sys::Paths::setDataDir(dataDir);
  sys::Bundle::main().setResourceDir(resourceDir);
}

size_t Config::envBytes(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  const std::string text = v;
  // Digits only: no sign, no blank; a value past the type's largest is out of range.
  size_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n == 0) {
    problems_.push_back(named(name, text) + " is not a whole number from 1 to " +
                        std::to_string(std::numeric_limits<size_t>::max()));
    return fallback;
  }
  return n;
}

void Config::readEnvironment() {
  problems_.clear();
  const std::string base = env("SHOP_BASE_URL", "");
  baseUrlGiven_ = !base.empty();
  baseUrl_ = withoutTrailingSlash(baseUrlGiven_ ? base : kDefaultBaseUrl);
  if (baseUrlGiven_ && !isBackendAddress(baseUrl_))
    problems_.push_back(named("SHOP_BASE_URL", base) + " is not an http:// or https:// address ending in /index.php");
  webHost_ = env("SHOP_WEB_HOST", kDefaultWebHost);
  signWord_ = env("SHOP_SIGN_WORD", kDefaultSignWord);
  dataDir_ = env("SHOP_DATA_DIR", "");
  resourceDir_ = env("SHOP_RESOURCE_DIR", "");
  serviceKey_ = env("SHOP_SERVICE_KEY", kDefaultServiceKey);
  wechatAppId_ = env("SHOP_WECHAT_APP_ID", kDefaultWechatAppId);
  servicePhone_ = env("SHOP_SERVICE_PHONE", kDefaultServicePhone);
  maxAnswerBytes_ = envBytes("SHOP_MAX_ANSWER_BYTES", kDefaultMaxAnswerBytes);
  maxPictureBytes_ = envBytes("SHOP_MAX_PICTURE_BYTES", kDefaultMaxPictureBytes);
  maxPicturePixels_ = envBytes("SHOP_MAX_PICTURE_PIXELS", ui::Image::kDefaultMaxPixels);
  pictureMemoryBytes_ = envBytes("SHOP_PICTURE_MEMORY_BYTES", ui::Image::kDefaultDecodeBytes);
  payment_.alipayPartner = env("SHOP_ALIPAY_PARTNER", kDefaultAlipayPartner);
  payment_.alipaySeller = env("SHOP_ALIPAY_SELLER", kDefaultAlipaySeller);
  payment_.alipayNotifyUrl = env("SHOP_ALIPAY_NOTIFY_URL", kDefaultAlipayNotifyUrl);
  payment_.alipayShowUrl = env("SHOP_ALIPAY_SHOW_URL", kDefaultAlipayShowUrl);
  payment_.alipayPrivateKey = env("SHOP_ALIPAY_PRIVATE_KEY", "");
  payment_.wechatPrepayUrl = env("SHOP_WECHAT_PREPAY_URL", kDefaultWechatPrepayUrl);
}

std::string Config::baseUrl() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return baseUrl_;
}
std::string Config::webHost() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return webHost_;
}
std::string Config::signWord() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return signWord_;
}
std::string Config::dataDir() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dataDir_;
}
std::string Config::resourceDir() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return resourceDir_;
}
std::string Config::serviceKey() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return serviceKey_;
}
std::string Config::wechatAppId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wechatAppId_;
}
std::string Config::servicePhone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return servicePhone_;
}

size_t Config::maxAnswerBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxAnswerBytes_;
}
size_t Config::maxPictureBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxPictureBytes_;
}
size_t Config::maxPicturePixels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxPicturePixels_;
}
size_t Config::pictureMemoryBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pictureMemoryBytes_;
}

void Config::setMaxAnswerBytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  maxAnswerBytes_ = bytes;
}

PaymentSettings Config::payment() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return payment_;
}

void Config::setPayment(const PaymentSettings& payment) {
  std::lock_guard<std::mutex> lock(mutex_);
  payment_ = payment;
}

void Config::setBaseUrl(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  baseUrl_ = withoutTrailingSlash(url);
}

bool Config::baseUrlGiven() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return baseUrlGiven_;
}

bool Config::isBackendAddress(const std::string& url) { return sys::isWebAddress(url) && url.ends_with("/index.php"); }

std::vector<std::string> Config::problems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problems_;
}

void Config::setDataDir(const std::string& dir) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dataDir_ = dir;
  }
  sys::Paths::setDataDir(dir);
}

void Config::setWebHost(const std::string& host) {
  std::lock_guard<std::mutex> lock(mutex_);
  webHost_ = host;
}

void Config::setSignWord(const std::string& word) {
  std::lock_guard<std::mutex> lock(mutex_);
  signWord_ = word;
}

std::string Config::masked(const std::string& secret) {
  if (secret.empty()) return "(not set)";
  return "**** (" + std::to_string(secret.size()) + " characters)";
}

std::vector<std::string> Config::describe() const {
  const std::string dataDir = sys::Paths::dataDir();
  std::lock_guard<std::mutex> lock(mutex_);
  return {
      "back end: " + baseUrl_,
      "web host: " + webHost_,
      "data folder: " + dataDir,
      "resource folder: " + (resourceDir_.empty() ? std::string("(none)") : resourceDir_),
      "sign word: " + masked(signWord_),
      "service key: " + masked(serviceKey_),
      "WeChat app id: " + masked(wechatAppId_),
      "service phone: " + servicePhone_,
      "largest answer: " + std::to_string(maxAnswerBytes_) + " bytes",
      "largest picture: " + std::to_string(maxPictureBytes_) + " bytes, " + std::to_string(maxPicturePixels_) +
          " pixels",
      "picture memory: " + std::to_string(pictureMemoryBytes_) + " bytes",
      "Alipay partner: " + payment_.alipayPartner,
      "Alipay seller: " + payment_.alipaySeller,
      "Alipay notify address: " + payment_.alipayNotifyUrl,
      "Alipay show address: " + payment_.alipayShowUrl,
      "Alipay private key: " + masked(payment_.alipayPrivateKey),
      "WeChat prepay address: " + payment_.wechatPrepayUrl,
  };
}

}  // namespace core
