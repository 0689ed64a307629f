/*
 * Reads the shop's settings from SHOP_* environment variables into one shared Config. It checks
 * addresses, host names, the resource folder and the byte limits, and keeps a problem line for
 * each value it refuses. An empty or refused variable falls back to a built-in value, and the
 * names that fell back are kept in defaulted_ so that describe can mark them. reload rereads
 * everything under mutex_ and then hands the folders to the platform; the set methods later
 * overwrite single values and drop their mark. Every getter takes mutex_ and returns a copy.
 */
#include "logic/core/Config.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"

namespace core {

namespace {

// These built-in values are used when a variable is empty or refused.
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

// The setting's value; an empty one is unset.
std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The setting as it may be printed in a refusal.
std::string named(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\""; }

// Only ASCII letters, digits, hyphen and dot are allowed, so an underscore makes the host refused.
bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Why a folder setting cannot be used, "" when it is a folder.
std::string folderProblem(const std::string& dir) {
  struct stat st;
  // stat follows symbolic links, so a link to a folder passes. A missing path, or one that runs
  // through a file, reads as not existing; any other error is printed with the system's message.
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return " is not a folder: it does not exist";
    return std::string(" cannot be read: ") + std::strerror(errno);
  }
  return S_ISDIR(st.st_mode) ? "" : " is not a folder";
}

// Follows a built-in value in the printout.
constexpr const char* kDefaultMark = "(default)";
constexpr const char* kNotABackEnd = " is not an http:// or https:// address ending in /index.php";
constexpr const char* kNotAnAddress = " is not an http:// or https:// address";
constexpr const char* kNotAHost =
    " is not a host name with an optional port, such as shop.example.com or 127.0.0.1:8080";

}  // namespace

Config& Config::shared() {
  // Built on the first call, which C++ makes thread-safe. The object sits behind a pointer that
  // nothing deletes, so no destructor runs for it at exit.
  static Config* config = new Config();
  return *config;
}

Config::Config() { reload(); }

void Config::reload() {
  {
    // readEnvironment needs mutex_ held. The lock is released before applyFolders, which takes the
    // non-recursive mutex_ itself and would otherwise block forever.
    std::lock_guard<std::mutex> lock(mutex_);
    readEnvironment();
  }
  applyFolders();
}

void Config::applyFolders() {
  // Copies the folders under the lock and calls the platform setters after releasing it.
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

std::string Config::envText(const char* name, const char* fallback, const char* problem,
                            bool (*usable)(std::string_view)) {
  // A refused value adds a problem line and falls back. Only a non-empty fallback gets the default
  // mark, so settings with an empty fallback are never marked. Example: SHOP_WEB_HOST="a..b" is
  // refused and the built-in host is used, marked.
  const std::string text = envValue(name);
  if (!text.empty()) {
    if (!usable || usable(text)) return text;
    problems_.push_back(named(name, text) + problem);
  }
  if (*fallback) defaulted_.insert(name);
  return fallback;
}

size_t Config::envBytes(const char* name, size_t fallback) {
  const std::string text = envValue(name);
  if (text.empty()) {
    defaulted_.insert(name);
    return fallback;
  }
  // Digits only: no sign, no blank; a value past the type's largest is out of range.
  size_t n = 0;
  // For an unsigned type, from_chars takes digits only, so "+8", " 8", "8MB" and values too big
  // for size_t all fail. Example: "4096" gives 4096, while "4k" falls back and is marked.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n == 0) {
    problems_.push_back(named(name, text) + " is not a whole number from 1 to " +
                        std::to_string(std::numeric_limits<size_t>::max()));
    defaulted_.insert(name);
    return fallback;
  }
  return n;
}

void Config::readEnvironment() {
  // Clearing first lets a reload start over without old problems or marks. The caller must hold
  // mutex_, because every field is written here.
  problems_.clear();
  defaulted_.clear();
  baseUrl_ = envText("SHOP_BASE_URL", kDefaultBaseUrl, kNotABackEnd, isBackendAddress);
  // This is read right after the base URL is read, so it is true only when SHOP_BASE_URL was set
  // and accepted.
  baseUrlGiven_ = !defaulted_.count("SHOP_BASE_URL");
  webHost_ = envText("SHOP_WEB_HOST", kDefaultWebHost, kNotAHost, isHostAndPort);
  signWord_ = envText("SHOP_SIGN_WORD", kDefaultSignWord);
  dataDir_ = envText("SHOP_DATA_DIR", "");
  resourceDir_ = envText("SHOP_RESOURCE_DIR", "");
  // The resource folder is checked here instead of through envText. A path that is not a readable
  // folder is reported and cleared, which leaves no resource folder.
  if (std::string problem = resourceDir_.empty() ? "" : folderProblem(resourceDir_); !problem.empty()) {
    problems_.push_back(named("SHOP_RESOURCE_DIR", resourceDir_) + problem);
    resourceDir_.clear();
  }
  serviceKey_ = envText("SHOP_SERVICE_KEY", kDefaultServiceKey);
  wechatAppId_ = envText("SHOP_WECHAT_APP_ID", kDefaultWechatAppId);
  servicePhone_ = envText("SHOP_SERVICE_PHONE", kDefaultServicePhone);
  maxAnswerBytes_ = envBytes("SHOP_MAX_ANSWER_BYTES", kDefaultMaxAnswerBytes);
  maxPictureBytes_ = envBytes("SHOP_MAX_PICTURE_BYTES", kDefaultMaxPictureBytes);
  maxPicturePixels_ = envBytes("SHOP_MAX_PICTURE_PIXELS", ui::Image::kDefaultMaxPixels);
  pictureMemoryBytes_ = envBytes("SHOP_PICTURE_MEMORY_BYTES", ui::Image::kDefaultDecodeBytes);
  payment_.alipayPartner = envText("SHOP_ALIPAY_PARTNER", kDefaultAlipayPartner);
  payment_.alipaySeller = envText("SHOP_ALIPAY_SELLER", kDefaultAlipaySeller);
  payment_.alipayNotifyUrl = envText("SHOP_ALIPAY_NOTIFY_URL", kDefaultAlipayNotifyUrl, kNotAnAddress, isWebAddress);
  payment_.alipayShowUrl = envText("SHOP_ALIPAY_SHOW_URL", kDefaultAlipayShowUrl, kNotAHost, isHostAndPort);
  // The private key has no built-in value and no check; unset, it stays empty.
  payment_.alipayPrivateKey = envText("SHOP_ALIPAY_PRIVATE_KEY", "");
  payment_.wechatPrepayUrl = envText("SHOP_WECHAT_PREPAY_URL", kDefaultWechatPrepayUrl, kNotAnAddress, isWebAddress);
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
  // Overriding a value removes its default mark, so describe shows it as given; problems_ is left
  // as it was.
  defaulted_.erase("SHOP_MAX_ANSWER_BYTES");
}

PaymentSettings Config::payment() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return payment_;
}

void Config::setPayment(const PaymentSettings& payment) {
  std::lock_guard<std::mutex> lock(mutex_);
  payment_ = payment;
  for (const char* name : {"SHOP_ALIPAY_PARTNER", "SHOP_ALIPAY_SELLER", "SHOP_ALIPAY_NOTIFY_URL",
                           "SHOP_ALIPAY_SHOW_URL", "SHOP_WECHAT_PREPAY_URL"})
    defaulted_.erase(name);
}

void Config::setBaseUrl(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  baseUrl_ = url;
  defaulted_.erase("SHOP_BASE_URL");
}

bool Config::baseUrlGiven() const {
  // Reflects only the last reading of the environment; setBaseUrl does not change it.
  std::lock_guard<std::mutex> lock(mutex_);
  return baseUrlGiven_;
}

bool Config::isHostAndPort(std::string_view text) {
  std::string_view host = text;
  if (const size_t colon = text.rfind(':');
      colon != std::string_view::npos && text.find(']', colon) == std::string_view::npos) {
    const std::string_view port = text.substr(colon + 1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // An empty port, trailing characters, 0, or anything above 65535 refuses the whole text.
    if (error != std::errc() || end != port.data() + port.size() || number == 0 || number > 65535) return false;
    host = text.substr(0, colon);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    // An IPv6 address.
    for (char c : host.substr(1, host.size() - 2))
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    return true;
  }
  // A trailing dot still passes these tests.
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
    return false;
  for (char c : host)
    if (!isHostCharacter(c)) return false;
  return true;
}

bool Config::isWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  size_t start = 0;
  if (startsWith("http://")) start = 7;
  else if (startsWith("https://")) start = 8;
  else return false;
  const size_t rest = url.find_first_of("/?#", start);
  if (!isHostAndPort(url.substr(start, rest - start))) return false;
  // The path and query: printable ASCII without blanks, as an address is written.
  for (char c : url.substr(rest == std::string_view::npos ? url.size() : rest))
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

// The ending is matched case-sensitively at the very end, so an address with a query after
// index.php is refused.
bool Config::isBackendAddress(std::string_view url) { return isWebAddress(url) && url.ends_with("/index.php"); }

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
  defaulted_.erase("SHOP_WEB_HOST");
}

void Config::setSignWord(const std::string& word) {
  std::lock_guard<std::mutex> lock(mutex_);
  signWord_ = word;
  defaulted_.erase("SHOP_SIGN_WORD");
}

std::string Config::masked(const std::string& secret) {
  // Only the length shows: an 8-character word prints as "**** (8 characters)".
  if (secret.empty()) return "(not set)";
  return "**** (" + std::to_string(secret.size()) + " characters)";
}

std::vector<std::string> Config::describe() const {
  // Read before taking mutex_, so the platform call runs outside the lock. It is printed with the
  // mark when no data folder was given.
  const std::string dataDir = sys::Paths::dataDir();
  std::lock_guard<std::mutex> lock(mutex_);
  // The value, marked when it is the built-in one rather than one given.
  auto value = [this](const char* setting, const std::string& text) {
    return defaulted_.count(setting) ? text + " " + kDefaultMark : text;
  };
  auto bytes = [&](const char* setting, size_t n) { return value(setting, std::to_string(n) + " bytes"); };
  return {
      "back end: " + value("SHOP_BASE_URL", baseUrl_),
      "web host: " + value("SHOP_WEB_HOST", webHost_),
      "data folder: " + (dataDir_.empty() ? dataDir + " " + kDefaultMark : dataDir),
      "resource folder: " + (resourceDir_.empty() ? std::string("(none)") : resourceDir_),
      "sign word: " + value("SHOP_SIGN_WORD", masked(signWord_)),
      "service key: " + value("SHOP_SERVICE_KEY", masked(serviceKey_)),
      "WeChat app id: " + value("SHOP_WECHAT_APP_ID", masked(wechatAppId_)),
      "service phone: " + value("SHOP_SERVICE_PHONE", servicePhone_),
      "largest answer: " + bytes("SHOP_MAX_ANSWER_BYTES", maxAnswerBytes_),
      "largest picture: " + bytes("SHOP_MAX_PICTURE_BYTES", maxPictureBytes_) + ", " +
          value("SHOP_MAX_PICTURE_PIXELS", std::to_string(maxPicturePixels_) + " pixels"),
      "picture memory: " + bytes("SHOP_PICTURE_MEMORY_BYTES", pictureMemoryBytes_),
      "Alipay partner: " + value("SHOP_ALIPAY_PARTNER", payment_.alipayPartner),
      "Alipay seller: " + value("SHOP_ALIPAY_SELLER", payment_.alipaySeller),
      "Alipay notify address: " + value("SHOP_ALIPAY_NOTIFY_URL", payment_.alipayNotifyUrl),
      "Alipay show address: " + value("SHOP_ALIPAY_SHOW_URL", payment_.alipayShowUrl),
      "Alipay private key: " + masked(payment_.alipayPrivateKey),
      "WeChat prepay address: " + value("SHOP_WECHAT_PREPAY_URL", payment_.wechatPrepayUrl),
  };
}

}  // namespace core
