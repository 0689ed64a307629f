// Settings: the push switch, the rows, the logout in all its outcomes; the about page.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/AboutUsVC.h"
#include "account/FeedBackVC.h"
#include "account/SettingVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TestApi.h"
#include "testing/FullDisk.h"

namespace {

using account::AboutUsVC;
using account::SettingVC;

// Each test starts launched and signed in as the demo account.
class SettingsTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    launchSignedIn();
  }
  std::shared_ptr<SettingVC> openSettings() { return open(std::make_shared<SettingVC>()); }
  std::shared_ptr<ui::Switch> pushSwitch() { return app.findAs<ui::Switch>("handSwitch"); }
};

// The switch shows on while no flag is stored. Turning it off stores "0" and unregisters; turning
// it on stores "1" and registers. Three taps therefore give off, on, off.
TEST_F(SettingsTest, TheSwitchRegistersAndRemembersItsState) {
  openSettings();
  EXPECT_EQ(app.screen()->title(), "设置");
  EXPECT_EQ(button("loginButton")->backgroundImage(ui::ControlState::Highlighted).name(), "下一步_置灰");
  EXPECT_TRUE(pushSwitch()->isOn());  // as laid out, nothing stored yet
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().pushFlag().is_null());
  auto& application = ui::Application::shared();
  // Calls made before this point, such as any from the launch, are left out of the count.
  const size_t before = application.remoteNotificationCalls().size();
  app.tap("handSwitch");
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().pushFlag(), "0");
  app.tap("handSwitch");
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().pushFlag(), "1");
  app.tap("handSwitch");
  const auto& calls = application.remoteNotificationCalls();
  ASSERT_EQ(calls.size(), before + 3);
  EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
            (std::vector<std::string>{"unregister", "register", "unregister"}));

  // Leaving and reopening shows the stored "0" as off, not the laid-out on state.
  app.tap("leftNavBtnClick:");
  openSettings();
  EXPECT_FALSE(pushSwitch()->isOn());  // the stored state on the next visit
}

TEST_F(SettingsTest, TheRowsOpenFeedbackAndTheAboutPage) {
  openSettings();
  tapAndWait("opinionClick:");
  EXPECT_TRUE(app.screenAs<account::FeedBackVC>());
  app.tap("leftNavBtnClick:");
  tapAndWait("aboutUs:");
  EXPECT_TRUE(app.screenAs<AboutUsVC>());
}

// One logout outcome: the answer code, a backend fault that replaces the answer, and the toasts
// expected.
struct LogoutCase {
  const char* name;
  int code;  // ignored with a fault
  shoptest::FakeBackend::Fault fault;
  std::vector<std::string> toasts;
};

void PrintTo(const LogoutCase& c, std::ostream* os) { *os << c.name; }

class LogoutTest : public SettingsTest, public ::testing::WithParamInterface<LogoutCase> {};

// Whatever the answer, the person ends signed out and the push flag is removed. Only the toasts
// differ, and codes 1 and 2 show none.
TEST_P(LogoutTest, EveryOutcomeEndsSignedOutOnTheLoginScreen) {
  const LogoutCase& c = GetParam();
  app.backend().answer("app/user/logout", answer(c.code, "x"));
  app.backend().setFault("app/user/logout", c.fault);
  openSettings();
  // Turning the switch off stores "0", so its removal afterwards can be seen.
  app.tap("handSwitch");  // a push flag to be cleared too
  forget();
  tapAndWait("loginOut:");
  EXPECT_EQ(sent("app/user/logout"), (std::vector<Fields>{{{"phone", demo::demoAccount().phone}}}));
  auto request = app.requestsTo("app/user/logout").at(0);
  // The request also carries the account's token and user id.
  EXPECT_EQ(request.fields["token"], demo::demoAccount().token);
  EXPECT_EQ(request.fields["user_id"], demo::demoAccount().userId);
  EXPECT_EQ(app.toastTexts(), c.toasts);
  expectSignedOutOnLogin();
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().pushFlag().is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LogoutTest,
    ::testing::Values(LogoutCase{"Code1", 1, shoptest::FakeBackend::Fault::None, {}},
                      LogoutCase{"Code2", 2, shoptest::FakeBackend::Fault::None, {}},
                      LogoutCase{"Code0", 0, shoptest::FakeBackend::Fault::None, {"请求失败"}},
                      LogoutCase{"TransportFailure", 1, shoptest::FakeBackend::Fault::ServerError, {"请求失败"}},
                      LogoutCase{"EmptyAnswer", 1, shoptest::FakeBackend::Fault::EmptyBody, {"服务器异常"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Even with the network marked off, the logout request goes out and sign-out follows.
TEST_F(SettingsTest, LogoutSkipsTheNetworkCheck) {
  openSettings();
  setOnline(false);
  forget();
  tapAndWait("loginOut:");
  EXPECT_EQ(app.requestsTo("app/user/logout").size(), 1u);
  expectSignedOutOnLogin();
}

// A logout the data folder cannot take (the disk full) is no logout: it says so and the person
// stays signed in on the settings screen, in memory and on disk for the next start. With space
// back, the same button signs out.
TEST_F(SettingsTest, LogoutThatCannotBeStoredSaysSoAndStaysSignedIn) {
  auto& info = core::SaveInfo::shareSaveInfo();
  app.backend().answer("app/user/logout", answer(1, "x"));
  openSettings();
  app.tap("handSwitch");
  forget();
  {
    // The disk is full only inside this block; leaving it gives the space back before the checks.
    shoptest::FullDisk full;
    tapAndWait("loginOut:");
  }
  // The request is still sent; only the local sign-out fails.
  EXPECT_EQ(app.requestsTo("app/user/logout").size(), 1u);
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"退出失败，请稍后重试"});
  EXPECT_TRUE(app.screenAs<SettingVC>()) << app.outline();
  EXPECT_FALSE(app.window().rootViewController()->presentedViewController());
  EXPECT_EQ(sys::textValue(info.token()), demo::demoAccount().token);
  // The flag stored before the logout is still there.
  EXPECT_EQ(info.pushFlag(), "0");

  sys::UserDefaults::resetStandard();  // what the next start reads
  // The token and user id survive reading back from disk, so the failed logout left the stored
  // sign-in intact.
  EXPECT_EQ(sys::textValue(info.token()), demo::demoAccount().token);
  EXPECT_EQ(info.userIdText(), demo::demoAccount().userId);
  EXPECT_EQ(info.pushFlag(), "0");

  // Old toasts are cleared, and the second tap, with space back, signs out normally and removes
  // the push flag.
  app.clearToasts();
  tapAndWait("loginOut:");
  expectSignedOutOnLogin();
  EXPECT_TRUE(info.pushFlag().is_null());
}

// Opening runs until idle so that the page load has finished before any check.
class AboutTest : public SettingsTest {
 protected:
  std::shared_ptr<AboutUsVC> openAbout() {
    auto about = open(std::make_shared<AboutUsVC>());
    app.runUntilIdle();
    return about;
  }
};

TEST_F(AboutTest, LoadsTheSitePageWithoutBouncing) {
  auto about = openAbout();
  EXPECT_EQ(about->title(), "关于我们");
  auto web = about->aboutWebView();
  // The page address is built from the backend's host.
  EXPECT_EQ(about->webUrlStr(), "http://" + app.backend().host() + "/public/mypage.html");
  EXPECT_EQ(web->request().url, about->webUrlStr());
  EXPECT_FALSE(web->scrollView()->bounces());
  EXPECT_FALSE(web->scalesPageToFit());
  EXPECT_EQ(web->page().title, "关于我们");
}

// Back first returns the web view to the page it opened with, while the about screen stays. Only a
// second back leaves the screen.
TEST_F(AboutTest, BackWalksThePageHistoryFirst) {
  auto about = openAbout();
  auto web = about->aboutWebView();
  ASSERT_TRUE(ui::test::tapLink(*web, "联系我们"));
  app.runUntilIdle();
  EXPECT_EQ(web->page().title, "联系我们");
  app.tap("leftNavBtnClick:");
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), about);
  EXPECT_EQ(web->request().url, about->webUrlStr());
  app.tap("leftNavBtnClick:");
  EXPECT_NE(app.screen(), about);
}

// Addresses on http and https are followed. Javascript, file, tel and data addresses are refused.
TEST_F(AboutTest, OnlyWebAddressesAreFollowed) {
  openAbout();
  EXPECT_TRUE(app.webNavigate("http://" + app.backend().host() + "/public/mypage_contact.html"));
  EXPECT_TRUE(app.webNavigate("https://127.0.0.1:9/page"));  // refused at once: nothing leaves the machine
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "tel:10086", "data:text/html,x"})
    EXPECT_FALSE(app.webNavigate(url)) << url;
}

}  // namespace
