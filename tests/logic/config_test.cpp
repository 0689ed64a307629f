/*
 * Tests core::Config, the shared settings object that reload() fills from the SHOP_* environment
 * variables. The tests cover defaults, environment overrides, command-line setters that win over
 * both, and validation that reports each bad value in problems(). They also cover describe(), the
 * printout that masks secrets and marks built-in values with "(default)". The fixture clears every
 * listed variable around each test and points XDG_DATA_HOME at the test's own folder. Afterwards
 * it restores that variable and reloads, so the singleton keeps none of one test's values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "logic/core/Config.h"
#include "platform/foundation/Bundle.h"
#include "tests/logic/CoreTest.h"

namespace {

class ConfigTest : public CoreTest {
 protected:
  // Every variable the fixture clears before and after each test, and the set that
  // AnEmptyValueIsUnset blanks.
  static constexpr const char* kSettings[] = {
      "SHOP_BASE_URL",           "SHOP_WEB_HOST",          "SHOP_SIGN_WORD",          "SHOP_SERVICE_KEY",
      "SHOP_WECHAT_APP_ID",      "SHOP_SERVICE_PHONE",     "SHOP_DATA_DIR",           "SHOP_RESOURCE_DIR",
      "SHOP_MAX_ANSWER_BYTES",   "SHOP_MAX_PICTURE_BYTES", "SHOP_MAX_PICTURE_PIXELS", "SHOP_PICTURE_MEMORY_BYTES",
      "SHOP_ALIPAY_PARTNER",     "SHOP_ALIPAY_SELLER",     "SHOP_ALIPAY_NOTIFY_URL",  "SHOP_ALIPAY_SHOW_URL",
      "SHOP_ALIPAY_PRIVATE_KEY", "SHOP_WECHAT_PREPAY_URL"};

  void SetUp() override {
    CoreTest::SetUp();
    clearEnvironment();
    // The default data folder, made when the settings are printed, lands in this test's folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg_ = xdg;
    setenv("XDG_DATA_HOME", dataDir().c_str(), 1);
  }
  void TearDown() override {
    clearEnvironment();
    if (savedXdg_) setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Reloading after the environment is restored keeps this test's values out of the shared
    // object for later tests.
    core::Config::shared().reload();
    CoreTest::TearDown();
  }
  static void clearEnvironment() {
    for (const char* name : kSettings) unsetenv(name);
  }
  // Reads the settings again with `name` the only one set.
  static void reloadWithOnly(const char* name, const char* value) {
    // Clearing first keeps one case's bad value from adding a problem to the next case.
    clearEnvironment();
    setenv(name, value, 1);
    core::Config::shared().reload();
  }

 private:
  std::optional<std::string> savedXdg_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  // A newline after every entry lets tests search for a whole entry as its text plus "\n".
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST_F(ConfigTest, EnvironmentOverridesAndSecretsAreMasked) {
  setenv("SHOP_BASE_URL", "https://shop.example.test/index.php", 1);
  setenv("SHOP_WEB_HOST", "www.example.test", 1);
  setenv("SHOP_SIGN_WORD", "mnop", 1);
  setenv("SHOP_SERVICE_KEY", "key-0123456789", 1);
  setenv("SHOP_WECHAT_APP_ID", "wx-app-987", 1);
  setenv("SHOP_SERVICE_PHONE", "400-123-4567", 1);
  auto& config = core::Config::shared();
  config.reload();
  EXPECT_EQ(config.baseUrl(), "https://shop.example.test/index.php");
  EXPECT_EQ(config.webHost(), "www.example.test");
  EXPECT_EQ(config.signWord(), "mnop");
  EXPECT_EQ(config.serviceKey(), "key-0123456789");
  EXPECT_EQ(config.wechatAppId(), "wx-app-987");
  EXPECT_EQ(config.servicePhone(), "400-123-4567");

  config.setBaseUrl("http://127.0.0.1:9/index.php");  // --backend wins over the environment
  EXPECT_EQ(config.baseUrl(), "http://127.0.0.1:9/index.php");

  // The address and phone must appear in the printout; the sign word, service key and app id must
  // not.
  const std::string text = joined(config.describe());
  EXPECT_NE(text.find("http://127.0.0.1:9/index.php"), std::string::npos) << text;
  EXPECT_NE(text.find("400-123-4567"), std::string::npos) << text;
  for (const char* secret : {"mnop", "key-0123456789", "wx-app-987"})
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

TEST_F(ConfigTest, DefaultsAreComplete) {
  auto& config = core::Config::shared();
  config.reload();
  EXPECT_EQ(config.baseUrl(), "http://127.0.0.1:8080/index.php");
  EXPECT_EQ(config.webHost(), "127.0.0.1:8080");
  // The default sign word is four lowercase letters; the test does not fix which ones.
  const std::string word = config.signWord();
  ASSERT_EQ(word.size(), 4u);
  for (char c : word) EXPECT_TRUE(c >= 'a' && c <= 'z') << word;
  EXPECT_FALSE(config.serviceKey().empty());
  EXPECT_FALSE(config.wechatAppId().empty());
  EXPECT_FALSE(config.servicePhone().empty());
}

TEST_F(ConfigTest, TheFoldersAreReadHereAndHandedToThePlatform) {
  // On reload, SHOP_DATA_DIR and SHOP_RESOURCE_DIR are handed on to sys::Paths and sys::Bundle, so
  // both read back the given folders.
  const std::string data = dataDir() + "/from-env";
  setenv("SHOP_DATA_DIR", data.c_str(), 1);
  setenv("SHOP_RESOURCE_DIR", dataDir().c_str(), 1);
  auto& config = core::Config::shared();
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_EQ(config.dataDir(), data);
  EXPECT_EQ(sys::Paths::dataDir(), data);
  EXPECT_EQ(sys::Bundle::main().resourceDir(), dataDir());

  config.setDataDir(dataDir());  // --data-dir wins over the environment
  EXPECT_EQ(sys::Paths::dataDir(), dataDir());

  clearEnvironment();
  config.reload();
  // With neither variable set, the configured data folder is empty, and the bundle has no resource
  // folder and finds no resource.
  EXPECT_EQ(config.dataDir(), "");
  EXPECT_EQ(sys::Bundle::main().resourceDir(), "");  // the app ships no files
  EXPECT_EQ(sys::Bundle::main().pathForResource("返回", "png"), "");
}

TEST_F(ConfigTest, SizeCapsHaveDefaultsAndTakeWholeNumbers) {
  auto& config = core::Config::shared();
  config.reload();
  // Defaults are 8 MiB per answer, 4 MiB and 200,000,000 pixels per picture, and 64 MiB of picture
  // memory.
  EXPECT_EQ(config.maxAnswerBytes(), 8u * 1024 * 1024);
  EXPECT_EQ(config.maxPictureBytes(), 4u * 1024 * 1024);
  EXPECT_EQ(config.maxPicturePixels(), 200'000'000u);
  setenv("SHOP_MAX_ANSWER_BYTES", "65536", 1);
  setenv("SHOP_MAX_PICTURE_BYTES", "1000", 1);
  setenv("SHOP_MAX_PICTURE_PIXELS", "4000000", 1);
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_EQ(config.maxAnswerBytes(), 65536u);
  EXPECT_EQ(config.maxPictureBytes(), 1000u);
  EXPECT_EQ(config.maxPicturePixels(), 4'000'000u);
  const std::string text = joined(config.describe());
  EXPECT_NE(text.find("largest picture: 1000 bytes, 4000000 pixels\n"), std::string::npos) << text;
  EXPECT_NE(text.find("largest answer: 65536 bytes\n"), std::string::npos) << text;
  setenv("SHOP_MAX_ANSWER_BYTES", "18446744073709551615", 1);  // the largest a size takes
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_EQ(config.maxAnswerBytes(), 18446744073709551615u);
  EXPECT_EQ(config.pictureMemoryBytes(), 64u * 1024 * 1024);
  setenv("SHOP_PICTURE_MEMORY_BYTES", "2000000", 1);
  config.reload();
  EXPECT_EQ(config.pictureMemoryBytes(), 2'000'000u);
  EXPECT_NE(joined(config.describe()).find("picture memory: 2000000 bytes\n"), std::string::npos);
}

// Every setting that takes a number or an address refuses a value it cannot use, naming the
// setting and the value, instead of falling back to its default without a word.
TEST_F(ConfigTest, EachSettingWithABadValueIsAProblem) {
  struct Case {
    const char* name;
    const char* value;
    const char* problem;
  };
  // A number must be plain decimal digits from 1 to 2^64 − 1. Zero, signs, spaces, units, hex,
  // fractions and anything past 18446744073709551615 are refused.
  const char* notANumber = " is not a whole number from 1 to 18446744073709551615";
  // The back end needs an http or https scheme, a host without spaces, a port no larger than
  // 65535, and a path ending exactly in /index.php.
  const char* notABackEnd = " is not an http:// or https:// address ending in /index.php";
  const char* notAnAddress = " is not an http:// or https:// address";
  // A host may not carry a scheme or a path, and its port must be a nonzero number.
  // SHOP_ALIPAY_SHOW_URL is checked by this rule.
  const char* notAHost = " is not a host name with an optional port, such as shop.example.com or 127.0.0.1:8080";
  const std::string file = dataDir() + "/file";
  // A plain file gives the folder check a path that exists but is not a directory.
  std::ofstream(file) << "x";
  const std::string missing = dataDir() + "/missing";
  const std::vector<Case> cases = {
      {"SHOP_MAX_ANSWER_BYTES", "abc", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "-5", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "0", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "18446744073709551616", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "99999999999999999999999", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "12MB", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", " 12", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "+12", notANumber},
      {"SHOP_MAX_ANSWER_BYTES", "1.5", notANumber},
      {"SHOP_MAX_PICTURE_BYTES", "abc", notANumber},
      {"SHOP_MAX_PICTURE_BYTES", "-1", notANumber},
      {"SHOP_MAX_PICTURE_BYTES", "0x10", notANumber},
      {"SHOP_MAX_PICTURE_PIXELS", "abc", notANumber},
      {"SHOP_MAX_PICTURE_PIXELS", "-5", notANumber},
      {"SHOP_MAX_PICTURE_PIXELS", "18446744073709551616", notANumber},
      {"SHOP_PICTURE_MEMORY_BYTES", "64MB", notANumber},
      {"SHOP_PICTURE_MEMORY_BYTES", "-1", notANumber},
      {"SHOP_BASE_URL", "shop.example.test/index.php", notABackEnd},
      {"SHOP_BASE_URL", "https://shop.example.test/api", notABackEnd},
      {"SHOP_BASE_URL", "ftp://shop.example.test/index.php", notABackEnd},
      {"SHOP_BASE_URL", "https://shop.example.test/index.php/", notABackEnd},
      {"SHOP_BASE_URL", "http://shop example.test/index.php", notABackEnd},
      {"SHOP_BASE_URL", "http:///index.php", notABackEnd},
      {"SHOP_BASE_URL", "http://shop.example.test:99999/index.php", notABackEnd},
      {"SHOP_WECHAT_PREPAY_URL", "ftp://wxpay.example.test/pub_v2/app/app_pay.php", notAnAddress},
      {"SHOP_WECHAT_PREPAY_URL", "wxpay.example.test/pub_v2/app/app_pay.php", notAnAddress},
      {"SHOP_WECHAT_PREPAY_URL", "http://wxpay.example.test/pay?a b", notAnAddress},
      {"SHOP_ALIPAY_NOTIFY_URL", "notify.example.test/alipay/notify", notAnAddress},
      {"SHOP_ALIPAY_NOTIFY_URL", "https://:80/notify", notAnAddress},
      {"SHOP_WEB_HOST", "http://www.example.test", notAHost},
      {"SHOP_WEB_HOST", "www.example.test/shop", notAHost},
      {"SHOP_WEB_HOST", "www.example.test:port", notAHost},
      {"SHOP_WEB_HOST", "www.example.test:0", notAHost},
      {"SHOP_ALIPAY_SHOW_URL", "https://m.alipay.example", notAHost},
      {"SHOP_RESOURCE_DIR", missing.c_str(), " is not a folder: it does not exist"},
      {"SHOP_RESOURCE_DIR", file.c_str(), " is not a folder"},
  };
  auto& config = core::Config::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    reloadWithOnly(c.name, c.value);
    // Each problem names the variable, quotes the value and states the rule it broke.
    EXPECT_EQ(config.problems(), std::vector<std::string>{std::string(c.name) + "=\"" + c.value + "\"" + c.problem});
  }
  clearEnvironment();
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_FALSE(config.baseUrlGiven());
  setenv("SHOP_MAX_ANSWER_BYTES", "x", 1);
  setenv("SHOP_MAX_PICTURE_BYTES", "y", 1);
  config.reload();
  // Each bad setting is reported on its own, so two bad values give two problems.
  EXPECT_EQ(config.problems().size(), 2u) << joined(config.problems());
}

TEST_F(ConfigTest, TheBaseAddressFromTheEnvironmentIsMarkedGiven) {
  setenv("SHOP_BASE_URL", "http://127.0.0.1:9/index.php", 1);
  auto& config = core::Config::shared();
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_TRUE(config.baseUrlGiven());
  EXPECT_EQ(config.baseUrl(), "http://127.0.0.1:9/index.php");
}

// What each address and host setting takes: their defaults and the usual forms.
TEST_F(ConfigTest, AddressAndHostSettingsTakeWellFormedValues) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"SHOP_BASE_URL", "http://127.0.0.1:9/index.php"},
      {"SHOP_BASE_URL", "https://shop.example.test/api/index.php"},
      {"SHOP_BASE_URL", "HTTPS://[::1]:8443/index.php"},
      {"SHOP_WEB_HOST", "www.example.test"},
      {"SHOP_WEB_HOST", "127.0.0.1:8080"},
      {"SHOP_WEB_HOST", "[::1]:8080"},
      {"SHOP_ALIPAY_SHOW_URL", "m.alipay.com"},
      {"SHOP_ALIPAY_NOTIFY_URL", "https://notify.example.test/alipay/notify"},
      {"SHOP_WECHAT_PREPAY_URL", "http://wxpay.example.test/pub_v2/app/app_pay.php?plat=ios"},
  };
  auto& config = core::Config::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    reloadWithOnly(c.name, c.value);
    EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
    const std::string text = joined(config.describe());
    // An accepted value is printed after ": " with no "(default)" mark, which is how the test
    // tells that it was taken. Bracketed IPv6 hosts and an uppercase scheme pass.
    EXPECT_NE(text.find(std::string(": ") + c.value + "\n"), std::string::npos) << text;  // taken, not marked
  }
}

// An empty value is no value: each setting keeps its default, without a problem.
TEST_F(ConfigTest, AnEmptyValueIsUnset) {
  auto& config = core::Config::shared();
  config.reload();
  const auto defaults = config.describe();
  // Blank values are set for every variable; the printout must match the one taken with nothing
  // set.
  for (const char* name : kSettings) setenv(name, "", 1);
  config.reload();
  EXPECT_TRUE(config.problems().empty()) << joined(config.problems());
  EXPECT_FALSE(config.baseUrlGiven());
  EXPECT_EQ(config.describe(), defaults);
}

// The printout names the data folder in use and keeps each setting to one entry, whatever
// characters its value holds; the terminal escapes them.
TEST_F(ConfigTest, DescribeGivesOneEntryPerSettingAndTheDataFolderInUse) {
  // The newline stays inside the phone's entry instead of splitting off a separate "back end"
  // entry.
  setenv("SHOP_SERVICE_PHONE", "400\nback end: http://evil.example/index.php", 1);
  auto& config = core::Config::shared();
  config.reload();
  const auto lines = config.describe();
  // The printout is expected to hold 17 entries, one per setting.
  EXPECT_EQ(lines.size(), 17u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "service phone: 400\nback end: http://evil.example/index.php"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "data folder: " + sys::Paths::dataDir() + " (default)"), 1)
      << joined(lines);
  EXPECT_NE(sys::Paths::dataDir(), "");
}

// A value that is the built-in one is marked, so a printout tells what was left unset; one given
// in the environment or set by the command line is not, even when it equals the default.
TEST_F(ConfigTest, DescribeMarksTheBuiltInValues) {
  auto& config = core::Config::shared();
  config.reload();
  // An empty data folder from the command line leaves the default folder in use, still marked as
  // default.
  config.setDataDir("");
  std::string text = joined(config.describe());
  for (const std::string& line : std::vector<std::string>{
           "back end: http://127.0.0.1:8080/index.php (default)", "web host: 127.0.0.1:8080 (default)",
           "data folder: " + sys::Paths::dataDir() + " (default)", "sign word: **** (4 characters) (default)",
           "service phone: 400-080-1234 (default)", "largest answer: 8388608 bytes (default)",
           "largest picture: 4194304 bytes (default), 200000000 pixels (default)",
           "Alipay show address: m.alipay.com (default)", "resource folder: (none)", "Alipay private key: (not set)"})
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;

  // A variable set to its default value still loses the mark, and the picture entry marks each of
  // its two values separately.
  setenv("SHOP_WEB_HOST", "127.0.0.1:8080", 1);
  setenv("SHOP_MAX_PICTURE_PIXELS", "4000000", 1);
  config.reload();
  config.setBaseUrl("http://127.0.0.1:9/index.php");  // --backend
  config.setDataDir(dataDir());                       // --data-dir
  text = joined(config.describe());
  for (const std::string& line : std::vector<std::string>{"back end: http://127.0.0.1:9/index.php",
                                                          "web host: 127.0.0.1:8080", "data folder: " + dataDir(),
                                                          "largest picture: 4194304 bytes (default), 4000000 pixels"})
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;
}

}  // namespace
