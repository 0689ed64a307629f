#pragma once
// Fixture of the screen-level core tests: the app harness plus a stored sign-in and version mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

class AppTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  // This bundle version has started before, so start-up refreshes the sign-in.
  void markStartedBefore() { shoptest::markStartedBefore(); }
  void storeSignIn(const Value& userId, const Value& token) {
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(userId);
    info.setToken(token);
    info.setLoginName("13800000000");
    info.setShop_name("老店");
  }
  // The first toasts shown (the tab roots' own calls may add more once the shell shows).
  std::vector<std::string> firstToasts(size_t n) {
    auto all = app.toastTexts();
    if (all.size() > n) all.resize(n);
    return all;
  }
  // Launches onto a login screen that clears the sign-in (no stored sign-in).
  void launchToLogin() { shoptest::launchToLogin(app); }
};
