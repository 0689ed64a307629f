/*
 * Puts the app into common starting states and reads back the fields it sent. Sign-in data and the
 * first-start mark go into the user defaults and the SaveInfo singleton, so they must be stored
 * before launch(); the launch helpers do that, then call runUntilIdle() so start-up calls are
 * answered. Steps that act on the screen also finish with runUntilIdle().
 */
#include "testing/ScreenSteps.h"

#include "demo/DemoBackend.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TestApi.h"

namespace shoptest {

void markStartedBefore() {
  // Copies the bundle's version into the defaults so the first-start test finds an earlier start
  // of this version.
  sys::UserDefaults::standard().setObject("CFBundleVersion", sys::Bundle::main().infoValue("CFBundleVersion"));
}

void storeSignIn(const std::string& userId, const std::string& token, const std::string& loginName) {
  auto& info = core::SaveInfo::shareSaveInfo();
  info.setUser_id(userId);
  info.setToken(token);
  info.setLoginName(loginName);
}

void storeDemoSignIn() {
  const demo::DemoAccount& account = demo::demoAccount();
  storeSignIn(account.userId, account.token, account.phone);
}

void launchSignedInAs(AppHarness& app, const std::string& userId, const std::string& token,
                      const std::string& loginName) {
  markStartedBefore();
  storeSignIn(userId, token, loginName);
  app.launch();
  app.runUntilIdle();
}

void launchSignedIn(AppHarness& app) {
  const demo::DemoAccount& account = demo::demoAccount();
  launchSignedInAs(app, account.userId, account.token, account.phone);
}

void launchToLogin(AppHarness& app) {
  markStartedBefore();
  app.launch();
  app.runUntilIdle();
}

void forgetRequestsAndToasts(AppHarness& app) {
  app.backend().clearRequests();
  app.clearToasts();
}

void pushScreen(AppHarness& app, const std::shared_ptr<ui::ViewController>& screen) {
  auto top = app.screen();
  auto nav = top ? top->navigationController() : nullptr;
  if (!nav) throw HarnessError("no navigation stack to push on\n" + app.outline());
  // The bottom bar stays hidden while the pushed screen shows.
  screen->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(screen, true);
  app.runUntilIdle();
}

void selectRowsInTurn(AppHarness& app, const std::vector<int>& rows) {
  for (int row : rows) {
    // Always section 0; each row's answers arrive before the next row is chosen.
    app.selectRow(0, row);
    app.runUntilIdle();
  }
}

void selectTab(AppHarness& app, size_t index) {
  auto top = app.screen();
  auto tabs = top ? top->tabBarController() : nullptr;
  if (!tabs) throw HarnessError("no tab bar\n" + app.outline());
  ui::test::selectTab(*tabs, index);
  app.runUntilIdle();
}

// Drops mk, token and user_id so a test compares only the remaining fields of the request.
SentFields ownFields(const FakeBackend::Request& request) {
  auto fields = request.fields;
  fields.erase("mk");
  fields.erase("token");
  fields.erase("user_id");
  return fields;
}

std::vector<SentFields> sentFields(const AppHarness& app, const std::string& path) {
  std::vector<SentFields> out;
  for (const auto& r : app.requestsTo(path)) out.push_back(ownFields(r));
  return out;
}

}  // namespace shoptest
