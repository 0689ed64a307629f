#pragma once
// Shared base of the catalogue screen fixtures: the app harness, signing the demo account in and
// reading back what screens sent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

class CatalogueScreenTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  // Signs the demo account in and starts the app; the home tab shows and its requests answer.
  static void launchSignedIn(shoptest::AppHarness& harness) { shoptest::launchSignedIn(harness); }

  // The fields a screen sent, without the sign-in and signature the request layer adds.
  static std::map<std::string, std::string> own(const shoptest::FakeBackend::Request& r) {
    return shoptest::ownFields(r);
  }
  std::vector<std::map<std::string, std::string>> sent(const std::string& path) const {
    return shoptest::sentFields(app, path);
  }
};
