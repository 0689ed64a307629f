#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "logic/core/Config.h"
#include "platform/foundation/Bundle.h"
#include "tests/logic/CoreTest.h"

namespace {

class ConfigTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clearEnvironment();
  }
  void TearDown() override {
    clearEnvironment();
    core::Config::shared().reload();
    CoreTest::TearDown();
  }
  static void clearEnvironment() {
    for (const char* name :
         {"SHOP_BASE_URL", "SHOP_WEB_HOST", "SHOP_SIGN_WORD", "SHOP_SERVICE_KEY", "SHOP_WECHAT_APP_ID",
          "SHOP_SERVICE_PHONE", "SHOP_DATA_DIR", "SHOP_RESOURCE_DIR", "SHOP_MAX_ANSWER_BYTES", "SHOP_MAX_PICTURE_BYTES",
          "SHOP_MAX_PICTURE_PIXELS", "SHOP_PICTURE_MEMORY_BYTES"})
      unsetenv(name);
  }
};

TEST_F(ConfigTest, EnvironmentOverridesAndSecretsAreMasked) {
  setenv("SHOP_BASE_URL", "https://shop.example.test/index.php/", 1);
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

  std::string text = config.describe();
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
  const std::string word = config.signWord();
  ASSERT_EQ(word.size(), 4u);
  for (char c : word) EXPECT_TRUE(c >= 'a' && c <= 'z') << word;
  EXPECT_FALSE(config.serviceKey().empty());
  EXPECT_FALSE(config.wechatAppId().empty());
  EXPECT_FALSE(config.servicePhone().empty());
}

TEST_F(ConfigTest, TheFoldersAreReadHereAndHandedToThePlatform) {
  const std::string data = dataDir() + "/from-env";
  setenv("SHOP_DATA_DIR", data.c_str(), 1);
  setenv("SHOP_RESOURCE_DIR", "/opt/shop-resources", 1);
  auto& config = core::Config::shared();
  config.reload();
  EXPECT_EQ(config.dataDir(), data);
  EXPECT_EQ(sys::Paths::dataDir(), data);
  EXPECT_EQ(sys::Bundle::main().resourceDir(), "/opt/shop-resources");

  config.setDataDir(dataDir());  // --data-dir wins over the environment
  EXPECT_EQ(sys::Paths::dataDir(), dataDir());

  clearEnvironment();
  config.reload();
  EXPECT_EQ(config.dataDir(), "");
  EXPECT_EQ(sys::Bundle::main().resourceDir(), "");  // the app ships no files
  EXPECT_EQ(sys::Bundle::main().pathForResource("返回", "png"), "");
}

TEST_F(ConfigTest, SizeCapsHaveDefaultsAndTakeOnlyPositiveWholeNumbers) {
  struct Case {
    const char* value;
    size_t answer;
  };
  const size_t standard = 8u * 1024 * 1024;
  const std::vector<Case> cases = {
      {"", standard}, {"65536", 65536}, {"0", standard}, {"-1", standard}, {"12MB", standard}, {"abc", standard},
  };
  auto& config = core::Config::shared();
  for (const auto& c : cases) {
    setenv("SHOP_MAX_ANSWER_BYTES", c.value, 1);
    config.reload();
    EXPECT_EQ(config.maxAnswerBytes(), c.answer) << "\"" << c.value << "\"";
  }
  EXPECT_EQ(config.maxPictureBytes(), 4u * 1024 * 1024);
  setenv("SHOP_MAX_PICTURE_BYTES", "1000", 1);
  config.reload();
  EXPECT_EQ(config.maxPictureBytes(), 1000u);
  EXPECT_EQ(config.maxPicturePixels(), 200'000'000u);
  setenv("SHOP_MAX_PICTURE_PIXELS", "4000000", 1);
  config.reload();
  EXPECT_EQ(config.maxPicturePixels(), 4'000'000u);
  EXPECT_NE(config.describe().find("largest picture: 1000 bytes, 4000000 pixels"), std::string::npos)
      << config.describe();
  EXPECT_NE(config.describe().find("largest answer: 8388608 bytes"), std::string::npos) << config.describe();
  EXPECT_EQ(config.pictureMemoryBytes(), 64u * 1024 * 1024);
  setenv("SHOP_PICTURE_MEMORY_BYTES", "2000000", 1);
  config.reload();
  EXPECT_EQ(config.pictureMemoryBytes(), 2'000'000u);
  EXPECT_NE(config.describe().find("picture memory: 2000000 bytes"), std::string::npos) << config.describe();
}

}  // namespace
