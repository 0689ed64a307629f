#pragma once
// Fixture of the account screen tests: the demo back end, and either the login screen (signed
// out) or the demo account signed in with the tab shell up, screens pushed on the current stack.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shell/LoginVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

class AccountTest : public ::testing::Test {
 protected:
  using Fields = std::map<std::string, std::string>;

  shoptest::AppHarness app;

  void SetUp() override { demo::installDemo(app.backend()); }

  static void markStartedBefore() { shoptest::markStartedBefore(); }
  // The login screen, nobody signed in.
  void launchToLogin() {
    shoptest::markStartedBefore();
    app.launch();
    app.runUntilIdle();
    forget();
  }
  // The demo account signed in and the tab shell up.
  void launchSignedIn() {
    shoptest::launchSignedIn(app);
    forget();
  }
  // Forgets the requests and toasts so far.
  void forget() { shoptest::forgetRequestsAndToasts(app); }
  // Pushes the screen on the current stack (with the tab bar hidden) and lets its calls answer.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
    return shoptest::openScreen(app, std::move(screen));
  }

  // A press of a debounced button: its callback runs 0.1 s later; then the answers arrive.
  void press(const std::string& button) {
    app.tap(button);
    app.advance(0.1);
    app.runUntilIdle();
  }
  void tapAndWait(const std::string& key) {
    app.tap(key);
    app.runUntilIdle();
  }
  void setOnline(bool online) { core::NetworkPresence::setNoNetwork(!online); }

  std::string text(const std::string& field) { return app.findAs<ui::TextField>(field)->text(); }
  std::shared_ptr<ui::Button> button(const std::string& name) { return app.findAs<ui::Button>(name); }

  // The fields a screen sent, without the sign-in and signature the request layer adds.
  static Fields own(const shoptest::FakeBackend::Request& r) { return shoptest::ownFields(r); }
  std::vector<Fields> sent(const std::string& path) const { return shoptest::sentFields(app, path); }

  // The login screen is up and nobody is signed in.
  void expectSignedOutOnLogin() {
    EXPECT_TRUE(std::dynamic_pointer_cast<shell::LoginVC>(app.screen())) << app.outline();
    EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
    EXPECT_TRUE(core::SaveInfo::shareSaveInfo().user_id().is_null());
  }

  static Value answer(int code, const std::string& msg, const Value& data = Value::array()) {
    return Value{{"code", code}, {"msg", msg}, {"data", data}};
  }
};
