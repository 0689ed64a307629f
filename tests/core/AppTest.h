#pragma once
// Fixture of the screen-level core tests: the app harness plus a stored sign-in and version mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/AppHarness.h"

class AppTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  // This bundle version has started before, so start-up refreshes the sign-in.
  void markStartedBefore() {
    sys::UserDefaults::standard().setObject("CFBundleVersion", sys::Bundle::main().infoValue("CFBundleVersion"));
  }
  void storeSignIn(const Value& userId, const Value& token) {
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(userId);
    info.setToken(token);
    info.setLoginName("13800000000");
    info.setShop_name("老店");
  }
  // Launches onto a login screen that clears the sign-in (no stored sign-in).
  void launchToLogin() {
    markStartedBefore();
    app.launch();
  }
};
