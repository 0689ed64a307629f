#pragma once
// Fixture of the core tests: a fresh data folder and user defaults, the virtual clock, the
// settings from their defaults with a known sign word, a network.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "logic/core/Config.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

// MD5 as lower-case hex, computed apart from the code under test.
inline std::string referenceMd5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  EVP_DigestUpdate(ctx, text.data(), text.size());
  EVP_DigestFinal_ex(ctx, digest, &length);
  EVP_MD_CTX_free(ctx);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "core-test-XXXXXX").string();
    dataDir_ = mkdtemp(pattern.data());
    core::Config::shared().reload();
    core::Config::shared().setSignWord("wxyz");
    core::Config::shared().setDataDir(dataDir_);
    sys::UserDefaults::resetStandard();
    sys::Bundle::main().resetToDefaults();
    clock_ = std::make_shared<sys::VirtualClock>();
    sys::RunLoop::main().reset(clock_);
    core::NetworkPresence::setNoNetwork(false);
    core::SaveInfo::shareSaveInfo().setPassWord(nullptr);
  }

  void TearDown() override {
    sys::RunLoop::main().reset(clock_);
    sys::UserDefaults::resetStandard();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  const std::string& dataDir() const { return dataDir_; }

  std::shared_ptr<sys::VirtualClock> clock_;

 private:
  std::string dataDir_;
};
