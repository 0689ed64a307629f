// The app harness itself: what survives a relaunch, how elements are found, toast records,
// and the demo back end's answers on the login road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "demo/DemoBackend.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TextField.h"
#include "screenparts/Toast.h"
#include "shell/GuiteVC.h"
#include "shell/LoginVC.h"
#include "testing/AppHarness.h"

namespace {

using shoptest::AppHarness;
using shoptest::HarnessError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Relaunch keeps what the data folder holds (user defaults) and drops what lives only in the
// process (the in-memory sign-in store and notification observers), while the stored bundle
// version decides whether the guide shows.
TEST(AppHarness, RelaunchKeepsTheDataFolderAndDropsProcessState) {
  AppHarness app;
  app.setBundleVersion("1.0");
  app.launch();
  EXPECT_TRUE(app.screenAs<shell::GuiteVC>()) << app.outline();

  // Written to the defaults, so it should outlast the relaunch; the password and observer below
  // live only in the process.
  sys::UserDefaults::standard().setObject("kept", "yes");
  core::SaveInfo::shareSaveInfo().setPassWord("secret1");
  int heard = 0;
  auto token = sys::NotificationCenter::defaultCenter().addObserver("ping", [&](const sys::Notification&) { ++heard; });

  // Same version again: no guide; without a stored sign-in the login screen shows.
  app.relaunch();
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_EQ(sys::UserDefaults::standard().stringForKey("kept"), "yes");
  // The password set before the relaunch was held only in memory, so the new process starts with
  // none.
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().passWord().is_null());
  sys::NotificationCenter::defaultCenter().post("ping");
  // The observer added before the relaunch is gone, so the post reaches no one and the count stays
  // at 0.
  EXPECT_EQ(heard, 0);

  // A new build shows the guide again.
  app.setBundleVersion("1.1");
  // The version now differs from the one seen at the last launch, so the guide shows instead of
  // the login screen.
  app.relaunch();
  EXPECT_TRUE(app.screenAs<shell::GuiteVC>()) << app.outline();
}

// find resolves an outlet name, an action such as "login:", a visible text, or an element's number
// in the outline.
TEST(AppHarness, FindsElementsByOutletActionTextAndNumber) {
  AppHarness app;
  app.launch();
  // The first launch shows the guide; relaunching with the same version goes straight to login.
  app.relaunch();  // past the guide, to the login screen
  ASSERT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();

  auto phone = app.find("userNameTextField");
  EXPECT_EQ(phone->outletName(), "userNameTextField");
  EXPECT_EQ(app.find("login:")->outletName(), "loginBtn");
  EXPECT_EQ(app.find("忘记密码")->outletName(), "forgotPasswordBtn");
  EXPECT_EQ(app.find("2"), phone);  // its number in the outline

  EXPECT_EQ(app.tryFind("没有这个"), nullptr);
  // find throws on no match while tryFind returns null, and the error text carries the outline so
  // a failure shows what was on screen.
  try {
    app.find("没有这个");
    ADD_FAILURE() << "find did not throw";
  } catch (const HarnessError& e) {
    EXPECT_THAT(e.what(), HasSubstr("userNameTextField"));  // the outline comes with the error
  }
  EXPECT_THROW(app.tap("没有这个"), HarnessError);
  // Typing into a button is refused, since only text fields take text.
  EXPECT_THROW(app.type("loginBtn", "x"), HarnessError);

  app.type("userNameTextField", "138");
  // Paste adds to what was typed: "138" then "00138000" gives "13800138000".
  app.paste("userNameTextField", "00138000");
  EXPECT_EQ(app.findAs<ui::TextField>("userNameTextField")->text(), "13800138000");
}

TEST(AppHarness, RecordsToastsInOrderWithTheirTimes) {
  AppHarness app;
  app.launch();
  // Times come from the harness clock: after 2.0 s the first toast is at 2.0, and 0.25 s later the
  // second is at 2.25.
  app.advance(2.0);
  screenparts::showToast("第一条");
  app.advance(0.25);
  screenparts::showToast("第二条");

  auto shown = app.toasts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "第一条");
  EXPECT_DOUBLE_EQ(shown[0].shownAt, 2.0);
  EXPECT_DOUBLE_EQ(shown[1].shownAt, 2.25);
  EXPECT_EQ(shown[1].hiddenAt, -1);  // still showing

  // Five more seconds hide both, in the order they were shown.
  app.advance(5);
  shown = app.toasts();
  EXPECT_GT(shown[0].hiddenAt, shown[0].shownAt);
  EXPECT_GT(shown[1].hiddenAt, shown[0].hiddenAt);

  // After clearing, only toasts shown afterwards are recorded.
  app.clearToasts();
  screenparts::showToast("第三条");
  EXPECT_THAT(app.toastTexts(), ElementsAre("第三条"));
}

// Posts a signed call straight to the back end, as the request layer would.
Value post(AppHarness& app, const std::string& path, std::map<std::string, std::string> fields,
           const std::string& token = "") {
  // The signature is worked out from the other fields and the token, then added as "mk".
  fields["mk"] = shoptest::FakeBackend::expectedSignature(fields, token);
  Value params = Value::object();
  for (auto& [k, v] : fields) params[k] = v;
  Value answer;
  bool done = false;
  sys::HttpClient::create()->POST(
      app.backend().baseUrl() + "/" + path, params,
      [&](const Value& a) {
        answer = a;
        done = true;
      },
      [&](const sys::HttpError& error) {
        answer = error.text;
        done = true;
      });
  // Runs the loop until the answer arrives; both callbacks set done, and a failure stores its
  // error text as the answer.
  app.runUntilIdle();
  EXPECT_TRUE(done);
  return answer;
}

TEST(DemoBackend, AnswersTheLoginRoad) {
  AppHarness app;
  demo::installDemo(app.backend());
  const demo::DemoAccount& account = demo::demoAccount();

  struct Case {
    std::string path;
    std::map<std::string, std::string> fields;
    int code;
    std::string msg;
  };
  // With type "9" the demo phone succeeds and an unregistered one is refused, with type "1" the
  // reverse; a ten-digit number is refused either way.
  const Case cases[] = {
      {"app/Register/send_sms", {{"phone", account.phone}, {"type", "9"}}, 1, ""},
      {"app/Register/send_sms", {{"phone", "13900139000"}, {"type", "9"}}, 0, "该手机号未注册"},
      {"app/Register/send_sms", {{"phone", "1390013900"}, {"type", "9"}}, 0, "请输入正确的手机号"},
      {"app/Register/send_sms", {{"phone", "13900139000"}, {"type", "1"}}, 1, ""},
      {"app/Register/send_sms", {{"phone", account.phone}, {"type", "1"}}, 0, "该手机号已注册"},
      {"app/Register/login",
       {{"phone", account.phone}, {"pwd", account.password}, {"code", account.smsCode}},
       1,
       "登录成功"},
      {"app/Register/login",
       {{"phone", account.phone}, {"pwd", "wrong1"}, {"code", account.smsCode}},
       0,
       "手机号或密码错误"},
      {"app/Register/login", {{"phone", account.phone}, {"pwd", account.password}, {"code", "9999"}}, 0, "验证码错误"},
      {"app/User/edit_user_token", {{"user_id", account.userId}, {"token", "stale"}}, 0, "Hacker!"},
  };
  for (const Case& c : cases) {
    // Fields sit in a map, so the first value is that of the smallest key: the phone for send_sms,
    // the code for login, the token for the refresh.
    SCOPED_TRACE(c.path + " " + c.fields.begin()->second);
    Value answer = post(app, c.path, c.fields);
    EXPECT_EQ(sys::intValue(answer["code"]), c.code) << answer.dump();
    // An empty message means only the code is checked.
    if (!c.msg.empty()) {
      EXPECT_EQ(sys::textValue(answer["msg"]), c.msg) << answer.dump();
    }
  }

  // Signed with the account's real token, the refresh returns that member's id, token and phone.
  Value refreshed =
      post(app, "app/User/edit_user_token", {{"user_id", account.userId}, {"token", account.token}}, account.token);
  ASSERT_EQ(sys::intValue(refreshed["code"]), 1) << refreshed.dump();
  EXPECT_EQ(sys::textValue(refreshed["data"]["member_id"]), account.userId);
  EXPECT_EQ(sys::textValue(refreshed["data"]["token"]), account.token);
  EXPECT_EQ(sys::textValue(refreshed["data"]["member_phone"]), account.phone);
}

}  // namespace
