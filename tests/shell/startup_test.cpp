/*
 * Drives app launches through the AppTest harness and checks what start-up decides. On a version's
 * first start it shows the guide; on later starts it sends one sign-in refresh, and the root
 * screen and stored sign-in then follow the answer or fault. Other tests cover a store that cannot
 * be written, a token without a user id, no network, reachability changes, registration with the
 * outside services by system version, and the hand-over of URLs, device tokens and notifications.
 * Each test sets stored state and fake answers before app.launch().
 */
#include <gtest/gtest.h>

#include "AppTest.h"
#include "logic/core/net/NetworkPresence.h"
#include "platform/foundation/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/UnionPayClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "screenparts/GHControl.h"
#include "shell/AppDelegate.h"
#include "shell/GuiteVC.h"
#include "shell/LoginVC.h"
#include "shell/MainTabBar.h"
#include "testing/FullDisk.h"

namespace {

using shoptest::FakeBackend;

// The window's root is the screen start-up settled on; each test casts it to the type it expects.
std::shared_ptr<ui::ViewController> root(shoptest::AppHarness& app) { return app.window().rootViewController(); }

class StartupTest : public AppTest {};

// storeSignIn without markStartedBefore makes this the version's first start, so the guide shows
// and nothing is sent even with a sign-in stored.
TEST_F(StartupTest, FirstStartOfAVersionShowsTheGuideAndSendsNothing) {
  storeSignIn("7", "tok");
  app.launch();
  EXPECT_TRUE(std::dynamic_pointer_cast<shell::GuiteVC>(root(app)));
  EXPECT_TRUE(app.requests().empty());
  EXPECT_TRUE(app.window().isKeyWindow());
  EXPECT_EQ(app.window().backgroundColor(), ui::Color::black());

  // The next start of the same version refreshes the sign-in.
  app.backend().answer("app/User/edit_user_token", Value{{"code", 1}, {"msg", ""}, {"data", Value::object()}});
  // relaunch is a later start of the same version, so the refresh call goes out exactly once.
  app.relaunch();
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/User/edit_user_token").size(), 1u);
}

// One row of the refresh table: what the fake back end gives app/User/edit_user_token, and the
// root, toasts and stored sign-in expected afterwards.
struct RefreshCase {
  const char* name;
  FakeBackend::Fault fault;
  Value answer;
  bool tabShell;      // else a login screen is the root
  bool startupLogin;  // the root is still the start-up login screen
  const char* token;  // the stored token afterwards (null: cleared)
  std::vector<std::string> toasts;
};

// Lets gtest print a failing case by its name instead of dumping its Value.
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class RefreshTest : public AppTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, RootAndSignInFollowTheAnswer) {
  const RefreshCase& c = GetParam();
  app.backend().setToken("7", "old-token");
  app.backend().answer("app/User/edit_user_token", c.answer);
  app.backend().setFault("app/User/edit_user_token", c.fault);
  storeSignIn("7", "old-token");
  // Without this the launch takes the guide path and the refresh is never sent.
  markStartedBefore();
  app.launch();
  app.runUntilIdle();

  // Exactly one refresh per launch, in every case, carrying the stored id and old token with a
  // valid signature.
  auto requests = app.requestsTo("app/User/edit_user_token");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields["user_id"], "7");
  EXPECT_EQ(requests[0].fields["token"], "old-token");
  EXPECT_TRUE(requests[0].signatureValid);

  // Exactly one of two roots is expected: the tab shell, or a LoginVC whose not_loginOut() is true
  // for the start-up login screen and false for the one after a refused sign-in.
  EXPECT_EQ(std::dynamic_pointer_cast<shell::MainTabBar>(root(app)) != nullptr, c.tabShell);
  auto login = std::dynamic_pointer_cast<shell::LoginVC>(root(app));
  EXPECT_EQ(login != nullptr, !c.tabShell);
  if (login) {
    EXPECT_EQ(login->not_loginOut(), c.startupLogin);
  }
  // With the tabs up only the leading toasts are compared, and no toast may ask to sign in again.
  // A login root must show exactly the listed toasts.
  if (c.tabShell) {
    EXPECT_EQ(firstToasts(c.toasts.size()), c.toasts);
    for (const auto& t : app.toastTexts()) EXPECT_NE(t, "请重新登录");
  } else {
    EXPECT_EQ(app.toastTexts(), c.toasts);
  }

  // A null token in the case means both token and user id must be cleared.
  auto& info = core::SaveInfo::shareSaveInfo();
  if (c.token) {
    EXPECT_EQ(info.token(), c.token);
    EXPECT_FALSE(info.user_id().is_null());
  } else {
    EXPECT_TRUE(info.token().is_null());
    EXPECT_TRUE(info.user_id().is_null());
  }
}

// An accepted answer with member_id 8 and a null avatar. It is also the answer behind the fault
// cases, where the fault decides what the app receives.
const Value kAccepted = {{"code", 1},
                         {"msg", "ok"},
                         {"data",
                          {{"token", "new-token"},
                           {"member_id", 8},
                           {"member_phone", "13912345678"},
                           {"shop_name", "新店"},
                           {"member_avatar", nullptr}}}};

// A refusal with any msg, or an accepted answer whose token is an object, clears the sign-in and
// opens a login screen with 请重新登录. A reset, a server error or broken JSON keep the old token and
// still open the tabs with 请求失败. An empty body or a JSON list keep the old token but leave the
// start-up login screen with 服务器异常.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefreshTest,
    ::testing::Values(
        RefreshCase{"Accepted", FakeBackend::Fault::None, kAccepted, true, false, "new-token", {}},
        RefreshCase{"RefusedWithHacker",
                    FakeBackend::Fault::None,
                    Value{{"code", 0}, {"msg", "Hacker!"}},
                    false,
                    false,
                    nullptr,
                    {"请重新登录"}},
        RefreshCase{"RefusedWithOtherMsg",
                    FakeBackend::Fault::None,
                    Value{{"code", 0}, {"msg", "其他"}},
                    false,
                    false,
                    nullptr,
                    {"请重新登录"}},
        RefreshCase{"AcceptedWithUnusableToken",
                    FakeBackend::Fault::None,
                    Value{{"code", 1}, {"msg", "ok"}, {"data", {{"token", {{"o", 1}}}, {"member_id", 8}}}},
                    false,
                    false,
                    nullptr,
                    {"请重新登录"}},
        RefreshCase{"TransportFailure", FakeBackend::Fault::Reset, kAccepted, true, false, "old-token", {"请求失败"}},
        RefreshCase{"EmptyBody", FakeBackend::Fault::EmptyBody, kAccepted, false, true, "old-token", {"服务器异常"}},
        RefreshCase{"NotAnEnvelope", FakeBackend::Fault::JsonList, kAccepted, false, true, "old-token", {"服务器异常"}},
        RefreshCase{"ServerError", FakeBackend::Fault::ServerError, kAccepted, true, false, "old-token", {"请求失败"}},
        RefreshCase{"BrokenJson", FakeBackend::Fault::BrokenJson, kAccepted, true, false, "old-token", {"请求失败"}}),
    [](const auto& info) { return std::string(info.param.name); });

// After an accepted refresh every stored sign-in field comes from the answer's data, including the
// whole user info object.
TEST_F(StartupTest, AcceptedRefreshStoresTheAnswersSignIn) {
  app.backend().setToken("7", "old-token");
  app.backend().answer("app/User/edit_user_token", kAccepted);
  storeSignIn("7", "old-token");
  markStartedBefore();
  app.launch();
  app.runUntilIdle();
  auto& info = core::SaveInfo::shareSaveInfo();
  EXPECT_EQ(info.token(), "new-token");
  EXPECT_EQ(info.user_id(), 8);  // stored as the back end gave it
  EXPECT_EQ(info.loginName(), "13912345678");
  EXPECT_EQ(info.shop_name(), "新店");
  EXPECT_EQ(sys::memberText(info.userInfo(), "token"), "new-token");
}

// A store that cannot be written from the start (a full disk) runs the session in memory: the
// refreshed sign-in opens the tabs and signs the calls, the person is told once, and the file keeps
// the sign-in from before for the next start.
TEST_F(StartupTest, AStoreUnwritableAtStartKeepsTheRefreshedSignInForTheSession) {
  app.backend().setToken("7", "old-token");
  app.backend().answer("app/User/edit_user_token", kAccepted);
  storeSignIn("7", "old-token");
  markStartedBefore();
  sys::UserDefaults::resetStandard();  // reopened at the launch, on the full disk
  std::vector<std::string> reports;
  // Gathers each write failure the store reports; only one is allowed over the whole session.
  sys::UserDefaults::setWriteFailureReporter([&](const std::string& why) { reports.push_back(why); });
  auto& info = core::SaveInfo::shareSaveInfo();
  {
    // Store writes fail while this object lives; the block's end gives the space back.
    shoptest::FullDisk full;
    app.launch();
    app.runUntilIdle();
    app.backend().setToken("8", "new-token");  // the back end now knows only the refreshed sign-in
    EXPECT_TRUE(std::dynamic_pointer_cast<shell::MainTabBar>(root(app))) << app.outline();
    for (const auto& t : app.toastTexts()) EXPECT_NE(t, "请重新登录");
    EXPECT_EQ(info.token(), "new-token");

    // Drops the launch's calls so only the user centre's calls are checked.
    app.backend().clearRequests();
    shoptest::selectTab(app, 3);  // the user centre asks for the signed-in person's data
    size_t calls = 0;
    for (const auto& request : app.requests()) {
      if (request.method != "POST") continue;  // pictures
      ++calls;
      SCOPED_TRACE(request.path);
      // Each signed call must carry the refreshed id 8, which the back end now requires, with a
      // valid signature.
      EXPECT_EQ(request.fields.at("user_id"), "8");
      EXPECT_TRUE(request.signatureValid);
    }
    // Keeps the loop from passing with no signed call at all.
    EXPECT_GT(calls, 0u);
    EXPECT_TRUE(std::dynamic_pointer_cast<shell::MainTabBar>(root(app))) << app.outline();
  }
  sys::UserDefaults::setWriteFailureReporter(nullptr);
  EXPECT_EQ(reports.size(), 1u);

  sys::UserDefaults::resetStandard();  // the next start, with space back
  // The file still holds the pair from before the launch, 7 and old-token, because the refreshed
  // sign-in lived only in memory.
  EXPECT_EQ(info.token(), "old-token");
  EXPECT_EQ(info.userIdText(), "7");
}

// A token with no user id cannot be refreshed: nothing is sent, the post-sign-out login screen
// opens and the token is cleared.
TEST_F(StartupTest, TokenWithoutUserIdOpensALoginScreenThatClearsTheSignIn) {
  core::SaveInfo::shareSaveInfo().setToken("tok");
  markStartedBefore();
  app.launch();
  auto login = std::dynamic_pointer_cast<shell::LoginVC>(root(app));
  ASSERT_TRUE(login);
  EXPECT_FALSE(login->not_loginOut());
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
  EXPECT_TRUE(app.requests().empty());
}

// With no network flagged before the launch the refresh is never sent; the start-up login screen
// stays, with one toast and the token untouched.
TEST_F(StartupTest, NoNetworkAtTheRefreshKeepsTheStartupLoginScreen) {
  storeSignIn("7", "tok");
  markStartedBefore();
  core::NetworkPresence::setNoNetwork(true);
  app.launch();
  auto login = std::dynamic_pointer_cast<shell::LoginVC>(root(app));
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->not_loginOut());
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"服务器无响应，请稍后重试"});
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().token(), "tok");
}

// isExistNetwork follows the harness's reachability both ways after the launch.
TEST_F(StartupTest, ReachabilityChangesSetAndClearTheNoNetworkFlag) {
  app.launch();
  EXPECT_TRUE(screenparts::GHControl::isExistNetwork());  // clear at launch
  app.setReachable(false);
  EXPECT_FALSE(screenparts::GHControl::isExistNetwork());
  app.setReachable(true);
  EXPECT_TRUE(screenparts::GHControl::isExistNetwork());
}

// A system version, and whether push registration is expected through notification settings with
// categories (true) or the notification types call (false).
struct VersionCase {
  const char* version;
  bool categories;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << "system " << c.version << (c.categories ? ", notification settings" : ", notification types");
}

class RegistrationTest : public AppTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(RegistrationTest, RegistersWithTheOutsideServices) {
  app.setSystemVersion(GetParam().version);
  app.launch();
  // Badge, sound and alert together, the set both registration styles must request.
  const unsigned types = svc::NotificationTypeBadge | svc::NotificationTypeSound | svc::NotificationTypeAlert;
  auto& push = svc::PushClient::shared();
  auto calls = push.calls();
  // The push client's first three calls are start, the registration, then setLogEnabled(true);
  // later calls are not checked.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "start");
  // Settings style: one category1 with an Accept action run in the foreground, and a Reject action
  // run in the background that needs authentication and is destructive.
  if (GetParam().categories) {
    ASSERT_EQ(calls[1].name, "registerForRemoteNotifications");
    const Value& settings = calls[1].args["settings"];
    EXPECT_EQ(settings["types"], types);
    ASSERT_EQ(settings["categories"].size(), 1u);
    const Value& category = settings["categories"][0];
    EXPECT_EQ(category["identifier"], "category1");
    EXPECT_EQ(category["actions"][0], (Value{{"identifier", "action1_identifier"},
                                             {"title", "Accept"},
                                             {"activationMode", "foreground"},
                                             {"authenticationRequired", false},
                                             {"destructive", false}}));
    EXPECT_EQ(category["actions"][1], (Value{{"identifier", "action2_identifier"},
                                             {"title", "Reject"},
                                             {"activationMode", "background"},
                                             {"authenticationRequired", true},
                                             {"destructive", true}}));
  } else {
    ASSERT_EQ(calls[1].name, "registerForRemoteNotificationTypes");
    EXPECT_EQ(calls[1].args["types"], types);
  }
  EXPECT_EQ(calls[2].name, "setLogEnabled");
  EXPECT_EQ(calls[2].args["enabled"], true);
  // Push and analytics must be started with the same app key.
  EXPECT_EQ(calls[0].args["appKey"], svc::AnalyticsClient::shared().callsNamed("startWithAppkey")[0].args["appKey"]);

  auto analytics = svc::AnalyticsClient::shared().calls();
  // Analytics gets exactly three calls: logging, version 1.0, then report policy 0 with an empty
  // channel.
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0].name, "setLogEnabled");
  EXPECT_EQ(analytics[1].args["version"], "1.0");
  EXPECT_EQ(analytics[2].args["reportPolicy"], 0);
  EXPECT_EQ(analytics[2].args["channel"], "");

  auto wechat = svc::WeChatClient::shared().callsNamed("registerApp");
  ASSERT_EQ(wechat.size(), 1u);
  EXPECT_EQ(wechat[0].args["description"], "qvt");

  // Every version here is 7.0 or later: the text fields' tint is orange.
  auto tint = ui::TextField::appearanceTintColor();
  ASSERT_TRUE(tint.has_value());
  EXPECT_EQ(*tint, ui::Color::rgba(1.0, 115.0 / 255.0, 0, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Versions, RegistrationTest,
                         ::testing::Values(VersionCase{"7.1", false}, VersionCase{"8.0", true},
                                           VersionCase{"10.0", true}),
                         [](const auto& info) {
                           std::string n = info.param.version;
                           for (char& ch : n)
                             if (ch == '.') ch = '_';
                           return "System" + n;
                         });

TEST_F(StartupTest, HandsOverUrlsAndNotifications) {
  app.launch();
  auto delegate = shell::AppDelegate::shared();
  ASSERT_TRUE(delegate);
  std::string scheme = svc::WeChatClient::shared().registeredAppId();
  auto& application = ui::Application::shared();

  // A URL under the registered WeChat scheme is accepted and reaches UnionPay once; an unknown
  // scheme is refused and UnionPay's count stays at one.
  EXPECT_TRUE(delegate->openURL(application, scheme + "://pay/?ret=0", "com.other.app"));
  EXPECT_EQ(svc::UnionPayClient::shared().callsNamed("handlePaymentResult").size(), 1u);
  EXPECT_FALSE(delegate->openURL(application, "other://x", ""));
  EXPECT_EQ(svc::UnionPayClient::shared().callsNamed("handlePaymentResult").size(), 1u);
  // After both URLs, WeChat's handleOpenURL has been called twice.
  EXPECT_EQ(svc::WeChatClient::shared().callsNamed("handleOpenURL").size(), 2u);

  // The five bytes become hex in groups of four bytes inside angle brackets, giving <0a1b2c3d 4e>.
  // No log line may contain the token's hex.
  delegate->didRegisterForRemoteNotificationsWithDeviceToken(application, {0x0a, 0x1b, 0x2c, 0x3d, 0x4e});
  auto tokens = svc::PushClient::shared().callsNamed("registerDeviceToken");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].args["token"], "<0a1b2c3d 4e>");
  for (const auto& line : sys::loggedLines()) EXPECT_EQ(line.find("0a1b2c3d"), std::string::npos) << line;

  delegate->didReceiveRemoteNotification(application, Value{{"aps", {{"alert", "hi"}}}});
  EXPECT_EQ(svc::PushClient::shared().callsNamed("didReceiveRemoteNotification").size(), 1u);
}

// Static helpers of AppDelegate: sha1 of abc must match the expected hex digest and empty input
// gives no value. verify rejects an empty object, readPublicKey gives nothing for an empty
// argument, and getNetworkStatus returns 0.
TEST(AppDelegateUnused, Sha1AndVerify) {
  EXPECT_EQ(shell::AppDelegate::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_FALSE(shell::AppDelegate::sha1("").has_value());
  EXPECT_FALSE(shell::AppDelegate::verify("{}"));
  EXPECT_FALSE(shell::AppDelegate::readPublicKey("").has_value());
  EXPECT_EQ(shell::AppDelegate::getNetworkStatus(), 0);
}

}  // namespace
