#pragma once
// The client's settings, read in one place: compiled-in defaults, overridden by the environment
// (SHOP_BASE_URL, SHOP_WEB_HOST, SHOP_SIGN_WORD, SHOP_DATA_DIR, SHOP_RESOURCE_DIR, SHOP_SERVICE_KEY,
// SHOP_WECHAT_APP_ID, SHOP_SERVICE_PHONE, SHOP_MAX_ANSWER_BYTES, SHOP_MAX_PICTURE_BYTES,
// SHOP_MAX_PICTURE_PIXELS, SHOP_PICTURE_MEMORY_BYTES, the SHOP_ALIPAY_* and SHOP_WECHAT_PREPAY_URL payment settings)
// and, for the base address and the data folder, by the command line or a test. The folders are handed to the platform
// (sys::Paths, sys::Bundle). An empty value is unset. A numeric setting that is not a whole number in its range, an
// address or host that is not one, or a resource folder that is not a folder is a problem: the value is not taken and
// problems() names it. Secrets (the sign word and the keys) are never logged; describe() masks them.
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The payment starters' identities. The merchant key is a secret: a PEM file path or the key text
// itself (PKCS #8 base64, as the payment service issues it); it is read into memory when signing.
struct PaymentSettings {
  std::string alipayPartner;
  std::string alipaySeller;
  std::string alipayNotifyUrl;
  std::string alipayShowUrl;
  std::string alipayPrivateKey;
  std::string wechatPrepayUrl;
};

class Config {
 public:
  static Config& shared();

  // Back-end base address ending in "/index.php"; a call goes to baseUrl() + "/" + path.
  std::string baseUrl() const;
  // Host (and port) of the product web site: detail pages, payment return, about page.
  std::string webHost() const;
  // The signature's shared word.
  std::string signWord() const;
  // Data folder for the user defaults and documents; empty means the platform default.
  std::string dataDir() const;
  // Folder of the files the app ships; empty means none (named images show as placeholders).
  std::string resourceDir() const;
  std::string serviceKey() const;
  std::string wechatAppId() const;
  std::string servicePhone() const;
  // Largest back-end answer and largest picture accepted, in bytes; a longer one fails its call.
  size_t maxAnswerBytes() const;
  size_t maxPictureBytes() const;
  // Most pixels a picture may have; a larger one is refused before it is decoded.
  size_t maxPicturePixels() const;
  // Most bytes of decoded pictures kept in memory together, and being decoded at once.
  size_t pictureMemoryBytes() const;
  PaymentSettings payment() const;
  void setPayment(const PaymentSettings& payment);

  void setBaseUrl(const std::string& url);
  // Whether SHOP_BASE_URL gave the base address.
  bool baseUrlGiven() const;
  // A host name (letters, digits, '-' and '.') or an IPv6 address in brackets, with an optional
  // port from 1 to 65535.
  static bool isHostAndPort(std::string_view text);
  // "http://" or "https://", a host as isHostAndPort takes it, then nothing or a path or query
  // without blanks or control characters.
  static bool isWebAddress(std::string_view url);
  // A back-end base address: a web address ending in "/index.php" (no slash after it).
  static bool isBackendAddress(std::string_view url);
  // Also points sys::Paths at the folder.
  void setDataDir(const std::string& dir);
  void setWebHost(const std::string& host);
  void setSignWord(const std::string& word);
  void setMaxAnswerBytes(size_t bytes);

  // Re-reads the defaults and the environment, dropping overrides, and hands the folders on.
  void reload();

  // One line per setting that the environment could not set, naming the setting and its value;
  // empty when every one is usable.
  std::vector<std::string> problems() const;

  // One "name: value" entry per setting, the values as they are (controls not escaped), secrets
  // masked, a built-in value marked "(default)"; the data folder is the one in use.
  std::vector<std::string> describe() const;

  // "****" plus the length, so a printed setting shows whether it is set but not its value.
  static std::string masked(const std::string& secret);

 private:
  Config();
  void readEnvironment();
  // The setting from the environment when it is set and `usable` takes it (none: any value), else
  // the fallback, marked as the default unless it is empty; a value not taken is a problem.
  std::string envText(const char* name, const char* fallback, const char* problem = "",
                      bool (*usable)(std::string_view) = nullptr);
  // A whole number from 1 to the type's largest from the environment, else the default; any other
  // value is a problem.
  size_t envBytes(const char* name, size_t fallback);
  void applyFolders();
  mutable std::mutex mutex_;
  std::string baseUrl_, webHost_, signWord_, dataDir_, resourceDir_, serviceKey_, wechatAppId_, servicePhone_;
  size_t maxAnswerBytes_ = 0, maxPictureBytes_ = 0, maxPicturePixels_ = 0, pictureMemoryBytes_ = 0;
  PaymentSettings payment_;
  bool baseUrlGiven_ = false;
  std::vector<std::string> problems_;
  // The settings whose value is the built-in one.
  std::set<std::string> defaulted_;
};

}  // namespace core
