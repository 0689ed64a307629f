#pragma once
// Shared base of the catalogue screen fixtures: the app harness, signing the demo account in and
// reading back what screens sent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/AppHarness.h"
#include "testing/demo/DemoBackend.h"

class CatalogueScreenTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  // Signs the demo account in and starts the app; the home tab shows and its requests answer.
  static void launchSignedIn(shoptest::AppHarness& harness) {
    sys::UserDefaults::standard().setObject("CFBundleVersion", sys::Bundle::main().infoValue("CFBundleVersion"));
    const demo::DemoAccount& account = demo::demoAccount();
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(account.userId);
    info.setToken(account.token);
    info.setLoginName(account.phone);
    harness.launch();
    harness.runUntilIdle();
  }

  // The fields a screen sent, without the sign-in and signature the request layer adds.
  static std::map<std::string, std::string> own(const shoptest::FakeBackend::Request& r) {
    auto fields = r.fields;
    fields.erase("mk");
    fields.erase("token");
    fields.erase("user_id");
    return fields;
  }
  std::vector<std::map<std::string, std::string>> sent(const std::string& path) const {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : app.requestsTo(path)) out.push_back(own(r));
    return out;
  }
};
