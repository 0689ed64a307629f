/*
 * Drives the login screen through the app harness: field limits, the order of input checks, the
 * debounced SMS button and its 60-second countdown, the login answer's code and data, and sign-ins
 * that cannot be stored or written. Each LoginTest starts on the login screen. The fake back end's
 * canned answers decide what each request gets, and requestsTo shows what was sent. Time moves
 * only through advance and runUntilIdle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppTest.h"
#include "logic/core/net/Call.h"
#include "logic/core/net/NetworkPresence.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shell/LoginVC.h"
#include "shell/MainTabBar.h"
#include "testing/FullDisk.h"

namespace {

class LoginTest : public AppTest {
 protected:
  void SetUp() override { launchToLogin(); }

  // Null when the current screen is not a LoginVC, which the first test asserts against.
  std::shared_ptr<shell::LoginVC> login() { return std::dynamic_pointer_cast<shell::LoginVC>(app.screen()); }
  std::string text(const std::string& field) { return app.findAs<ui::TextField>(field)->text(); }
  std::shared_ptr<ui::Button> smsButton() { return app.findAs<ui::Button>("sendMessageBtn"); }
  // An empty argument leaves that field untouched, so a case can leave it blank.
  void fill(const std::string& phone, const std::string& password, const std::string& code) {
    if (!phone.empty()) app.type("userNameTextField", phone);
    if (!password.empty()) app.type("passwordTextField", password);
    if (!code.empty()) app.type("messageCodeTextField", code);
  }
  // A press of the debounced SMS button runs its callback 0.1 s later.
  void pressSms() {
    app.tap("sendMessageBtn");
    // 0.1 s lets the debounced callback run, and runUntilIdle then delivers the back end's answer.
    app.advance(0.1);
    app.runUntilIdle();
  }
};

TEST_F(LoginTest, LoadsInItsRestingState) {
  ASSERT_TRUE(login());
  auto sms = smsButton();
  EXPECT_TRUE(sms->isEnabled());
  EXPECT_EQ(sms->title(), "获取验证码");
  EXPECT_EQ(sms->titleColor(), ui::Color::white());
  EXPECT_EQ(sms->backgroundImage().name(), "下一步_默认");
  // Loading the screen stores "1" under mySignal.
  EXPECT_EQ(sys::UserDefaults::standard().objectForKey("mySignal"), "1");
}

struct ValidationCase {
  const char* name;
  const char* phone;
  const char* password;
  const char* code;
  bool online;
  const char* toast;  // null: the login is sent
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << c.name << " (phone \"" << c.phone << "\", password \"" << c.password << "\", code \"" << c.code << "\""
      << (c.online ? "" : ", offline") << ")";
}

class LoginValidationTest : public LoginTest, public ::testing::WithParamInterface<ValidationCase> {};

// Each case breaks only one rule, so the toast shows the order of checks: phone empty, phone
// invalid, password of 6 to 12 characters ("!@#$%^" passes), code empty, code length, then
// network. The answer has code 0, but only what was sent is checked.
TEST_P(LoginValidationTest, ChecksInOrder) {
  const ValidationCase& c = GetParam();
  app.backend().answer("app/Register/login", Value{{"code", 0}, {"msg", "x"}});
  fill(c.phone, c.password, c.code);
  core::NetworkPresence::setNoNetwork(!c.online);
  app.tap("login:");
  app.runUntilIdle();
  auto sent = app.requestsTo("app/Register/login");
  if (c.toast) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(sent.empty());
  } else {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["phone"], c.phone);
    EXPECT_EQ(sent[0].fields["pwd"], c.password);
    EXPECT_EQ(sent[0].fields["code"], c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LoginValidationTest,
    ::testing::Values(ValidationCase{"PhoneEmpty", "", "", "", true, "手机号不可以为空"},
                      ValidationCase{"PhoneInvalid", "18112345678", "123456", "1234", true, "请输入正确的手机号"},
                      ValidationCase{"PasswordOfFive", "13412345678", "12345", "1234", true,
                                     "密码由6-12位字母或数字组成，请重新输入"},
                      ValidationCase{"CodeEmpty", "13412345678", "!@#$%^", "", true, "请输入验证码"},
                      ValidationCase{"CodeOfThree", "13412345678", "123456", "123", true, "请输入正确的验证码"},
                      ValidationCase{"NoNetwork", "13412345678", "123456", "1234", false, "服务器无响应，请稍后重试"},
                      ValidationCase{"Sent", "13412345678", "!@#$%^", "1234", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, FieldsAreCutToTheirLimitsWhenTypingAndPasting) {
  // Typing and pasting are both cut: the phone to 11 characters, the password to 12 and the code
  // to 4. Pasting into a full field changes nothing.
  app.type("userNameTextField", "134123456789");
  EXPECT_EQ(text("userNameTextField"), "13412345678");
  app.paste("passwordTextField", "abcdefghijklmnopqrst");
  EXPECT_EQ(text("passwordTextField"), "abcdefghijkl");
  app.type("messageCodeTextField", "123456");
  EXPECT_EQ(text("messageCodeTextField"), "1234");
  app.paste("messageCodeTextField", "99");  // already full
  EXPECT_EQ(text("messageCodeTextField"), "1234");
}

struct ShiftCase {
  double height;
  double shiftedY;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << "height " << c.height << ", view y " << c.shiftedY; }

class KeyboardShiftTest : public AppTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(KeyboardShiftTest, ShortScreensMoveUpWhileEditing) {
  // Each height is paired with its width: 320 by 568 or 375 by 667.
  app.setScreenSize(GetParam().height == 568 ? 320 : 375, GetParam().height);
  launchToLogin();
  auto view = app.screen()->view();
  app.tap("userNameTextField");
  // On the 568 screen the view moves up 130 once editing starts; on the 667 screen it stays.
  EXPECT_EQ(view->frame().y(), GetParam().shiftedY);
  app.returnKey("userNameTextField");
  EXPECT_EQ(view->frame().y(), GetParam().shiftedY);  // only a background tap moves it back
  app.tap(view);
  EXPECT_EQ(view->frame().y(), 0);
  EXPECT_FALSE(app.findAs<ui::TextField>("userNameTextField")->isEditing());
}

INSTANTIATE_TEST_SUITE_P(Heights, KeyboardShiftTest, ::testing::Values(ShiftCase{568, -130}, ShiftCase{667, 0}),
                         [](const auto& info) { return "Height" + std::to_string(int(info.param.height)); });

struct AnswerCase {
  int code;
  bool accepted;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << "code " << c.code << (c.accepted ? ", accepted" : ", refused");
}

// Test names cannot hold "-", so code -1 is named CodeMinus1.
std::string answerCaseName(const ::testing::TestParamInfo<AnswerCase>& info) {
  int code = info.param.code;
  return code < 0 ? "CodeMinus" + std::to_string(-code) : "Code" + std::to_string(code);
}

class SendAnswerTest : public LoginTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SendAnswerTest, NonZeroCodeStartsTheCountdown) {
  // Any non-zero code, 2 or -1, starts the countdown. Code 0 is a refusal that shows its msg and
  // leaves the button as it was.
  app.backend().answer("app/Register/send_sms", Value{{"code", GetParam().code}, {"msg", "发送失败"}});
  app.type("userNameTextField", "13412345678");
  pressSms();
  auto sent = app.requestsTo("app/Register/send_sms");
  ASSERT_EQ(sent.size(), 1u);
  // The SMS request for a login is sent with type "9".
  EXPECT_EQ(sent[0].fields["type"], "9");
  if (GetParam().accepted) {
    EXPECT_EQ(smsButton()->title(), "重新获取(59)");
    EXPECT_FALSE(smsButton()->isEnabled());
    EXPECT_TRUE(app.toastTexts().empty());
  } else {
    EXPECT_EQ(smsButton()->title(), "获取验证码");
    EXPECT_TRUE(smsButton()->isEnabled());
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"发送失败"});
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, SendAnswerTest,
                         ::testing::Values(AnswerCase{2, true}, AnswerCase{-1, true}, AnswerCase{0, false}),
                         answerCaseName);

TEST_F(LoginTest, SendChecksThePhoneFirst) {
  // The first press, with the phone empty, gives the first toast. The advance moves past the 0.5 s
  // debounce so the second press counts, and its ten digits fail the phone check.
  pressSms();
  app.advance(0.5);
  app.type("userNameTextField", "1701234567");
  pressSms();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"手机号不可以为空", "请输入正确的手机号"}));
  EXPECT_TRUE(app.requests().empty());
}

TEST_F(LoginTest, TwoPressesWithinHalfASecondSendOnce) {
  app.backend().answer("app/Register/send_sms", Value{{"code", 0}, {"msg", "稍后再试"}});
  app.type("userNameTextField", "13412345678");
  // The second press comes 0.3 s after the first, inside the debounce interval, so only one
  // request goes out.
  app.tap("sendMessageBtn");
  app.advance(0.3);
  app.tap("sendMessageBtn");
  app.advance(0.2);
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/Register/send_sms").size(), 1u);
}

TEST_F(LoginTest, CountdownTitlesInVirtualTime) {
  app.backend().answer("app/Register/send_sms", Value{{"code", 1}, {"msg", ""}});
  app.type("userNameTextField", "13412345678");
  pressSms();
  auto sms = smsButton();
  // Trace: 59 at 0 s, 1 at 58 s, 0 at 59 s with the button still disabled, then the resting title,
  // colour and image return at 60 s and stay.
  EXPECT_EQ(sms->title(), "重新获取(59)");  // 0 s
  EXPECT_EQ(sms->backgroundColor(), ui::Color::grey());
  app.advance(58);
  EXPECT_EQ(sms->title(), "重新获取(1)");
  app.advance(1);
  EXPECT_EQ(sms->title(), "重新获取(0)");  // 59 s
  EXPECT_FALSE(sms->isEnabled());
  app.advance(1);
  EXPECT_EQ(sms->title(), "获取验证码");  // 60 s
  EXPECT_TRUE(sms->isEnabled());
  EXPECT_EQ(sms->titleColor(), ui::Color::white());
  EXPECT_EQ(sms->backgroundImage().name(), "下一步_默认");
  app.advance(5);
  EXPECT_EQ(sms->title(), "获取验证码");
}

class LoginAnswerTest : public LoginTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LoginAnswerTest, NonZeroCodeSignsInAndPresentsTheShell) {
  app.backend().answer("app/Register/login", Value{{"code", GetParam().code},
                                                   {"msg", "验证码错误"},
                                                   {"data",
                                                    {{"token", "t1"},
                                                     {"member_id", "42"},
                                                     {"member_phone", "13412345678"},
                                                     {"shop_name", "小卖部"},
                                                     {"extra", nullptr}}}});
  // A non-zero code stores token, member_id as user_id, member_phone as loginName, shop_name and
  // the typed password, then presents the tab shell animated. The null "extra" field must not stop
  // it.
  fill("13412345678", "secret1", "1234");
  app.tap("login:");
  app.runUntilIdle();
  auto& info = core::SaveInfo::shareSaveInfo();
  auto shell =
      std::dynamic_pointer_cast<shell::MainTabBar>(app.window().rootViewController()->presentedViewController());
  if (GetParam().accepted) {
    // Only the first toast is compared because the tab roots may add more once the shell shows.
    EXPECT_EQ(firstToasts(1), std::vector<std::string>{"登录成功"});
    EXPECT_EQ(info.token(), "t1");
    EXPECT_EQ(info.user_id(), "42");
    EXPECT_EQ(info.loginName(), "13412345678");
    EXPECT_EQ(info.shop_name(), "小卖部");
    EXPECT_EQ(info.passWord(), "secret1");
    ASSERT_TRUE(shell);
    EXPECT_TRUE(shell->wasPresentedAnimated());
  } else {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证码错误"});
    EXPECT_TRUE(info.token().is_null());
    EXPECT_FALSE(shell);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, LoginAnswerTest,
                         ::testing::Values(AnswerCase{2, true}, AnswerCase{-1, true}, AnswerCase{0, false}),
                         answerCaseName);

// An accepted answer whose sign-in cannot be stored counts as refused: nothing is stored, the
// login screen stays with the fields as typed, and one failure text of ours shows whatever the
// cause (the answer's own "msg" may well be the success text).
TEST_F(LoginTest, UnusableSignInCountsAsRefused) {
  struct Case {
    const char* name;
    Value token;
    Value memberId;
  };
  // Rejected values: an id that is huge, negative, a list or too long; a token that is an object
  // or a number, holds a line break or an escape character, is too long, or is missing.
  const Case cases[] = {
      {"huge number id", "t1", 1e308},
      {"object token", Value{{"a", 1}}, "42"},
      {"number token", 12345, "42"},
      {"list id", "t1", Value{42}},
      {"negative id", "t1", -1},
      {"line break in token", "t\n1", "42"},
      {"escape sequence in token", "\x1b[2Jt1", "42"},
      {"token too long", std::string(core::SaveInfo::kMaxTokenBytes + 1, 'a'), "42"},
      {"id too long", "t1", std::string(core::SaveInfo::kMaxUserIdDigits + 1, '1')},
      {"no token", nullptr, "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs with both msgs, so the failure toast must be ours even when the answer's msg
    // is the success text.
    for (const char* msg : {"登录失败", "登录成功"}) {
      app.clearToasts();
      app.backend().answer("app/Register/login",
                           Value{{"code", 1}, {"msg", msg}, {"data", {{"token", c.token}, {"member_id", c.memberId}}}});
      // After a refusal the fields stay filled, so they are typed only on the first round.
      if (text("userNameTextField").empty()) fill("13412345678", "secret1", "1234");
      app.tap("login:");
      app.runUntilIdle();
      EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"登录失败，请稍后重试"});
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().user_id().is_null());
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().userInfo().is_null());
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().passWord().is_null());
      EXPECT_FALSE(app.window().rootViewController()->presentedViewController());
      EXPECT_EQ(text("userNameTextField"), "13412345678");
      EXPECT_EQ(text("passwordTextField"), "secret1");
      EXPECT_EQ(text("messageCodeTextField"), "1234");
    }
  }
}

// A sign-in the data folder can no longer take (its folder removed, or a file put in its place
// while the app runs) is not a sign-in: our failure text, never the success text, and nothing
// kept in memory either.
TEST_F(LoginTest, SignInThatCannotBeWrittenCountsAsRefused) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool fileInPlace;
  };
  const Case cases[] = {{"folder removed", false}, {"a file in place of the folder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh data folder and defaults, marked as started before, give a launch whose store is
    // writable at first.
    fs::remove_all(app.dataDir());
    fs::create_directories(app.dataDir());
    sys::UserDefaults::resetStandard();
    shoptest::markStartedBefore();
    app.relaunch();
    app.runUntilIdle();
    app.clearToasts();
    // The folder goes after the launch, so the sign-in written later finds no folder or finds a
    // file in its place.
    fs::remove_all(app.dataDir());
    if (c.fileInPlace) std::ofstream(app.dataDir()) << "not a folder";
    app.backend().answer("app/Register/login",
                         Value{{"code", 1}, {"msg", "登录成功"}, {"data", {{"token", "t1"}, {"member_id", "42"}}}});
    fill("13412345678", "secret1", "1234");
    app.tap("login:");
    app.runUntilIdle();
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"登录失败，请稍后重试"});
    EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
    EXPECT_TRUE(core::SaveInfo::shareSaveInfo().passWord().is_null());
    EXPECT_FALSE(app.window().rootViewController()->presentedViewController());
  }
  // Restores the folder for the tests that follow.
  fs::remove_all(app.dataDir());
  fs::create_directories(app.dataDir());
}

// On a store that could not be written from the start the whole session lives in memory, and so
// does a sign-in typed in it: the tabs open and its calls carry it; the file stays as it was.
TEST_F(LoginTest, SignInOnAStoreUnwritableAtStartLastsForTheSession) {
  sys::UserDefaults::resetStandard();
  app.backend().answer("app/Register/login",
                       Value{{"code", 1}, {"msg", "登录成功"}, {"data", {{"token", "t1"}, {"member_id", "42"}}}});
  auto& info = core::SaveInfo::shareSaveInfo();
  {
    // The relaunch happens while the disk is full, so the store is unwritable from the start and
    // the session runs in memory.
    shoptest::FullDisk full;
    app.relaunch();
    app.runUntilIdle();
    app.clearToasts();
    ASSERT_TRUE(login()) << app.outline();
    fill("13412345678", "secret1", "1234");
    app.tap("login:");
    app.runUntilIdle();
    EXPECT_EQ(firstToasts(1), std::vector<std::string>{"登录成功"});
    EXPECT_TRUE(
        std::dynamic_pointer_cast<shell::MainTabBar>(app.window().rootViewController()->presentedViewController()))
        << app.outline();
    EXPECT_EQ(info.token(), "t1");
    EXPECT_EQ(info.passWord(), "secret1");
  }
  // Resetting the defaults stands for the next start: the sign-in lived only in memory, so it is
  // gone.
  sys::UserDefaults::resetStandard();  // the next start
  EXPECT_TRUE(info.token().is_null());
}

TEST_F(LoginTest, OpensRegistrationAndResetInTheirOwnStacks) {
  app.tap("phoneRegisteredClick:");
  EXPECT_EQ(app.screen()->title(), "新用户注册");
  // Registration sits in its own navigation stack, which is dismissed before reset is opened.
  app.screen()->navigationController()->dismissViewControllerAnimated(false);
  app.runUntilIdle();
  app.tap("forgotPasswordClick:");
  EXPECT_EQ(app.screen()->title(), "验证手机号");
}

TEST_F(LoginTest, CodeDialogEnablesConfirmAtFourCharacters) {
  login()->showInput();
  app.runUntilIdle();
  auto alert = std::dynamic_pointer_cast<ui::AlertController>(login()->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "验证码已发送请查收");
  auto field = alert->textFields().at(0);
  EXPECT_EQ(field->placeholder(), "验证码");
  // The second action is confirm, enabled only at exactly four characters: not at three, nor at
  // five.
  auto confirm = alert->actions().at(1);
  EXPECT_FALSE(confirm->isEnabled());
  ui::test::typeText(*field, "123");
  EXPECT_FALSE(confirm->isEnabled());
  ui::test::typeText(*field, "4");
  EXPECT_TRUE(confirm->isEnabled());
  ui::test::typeText(*field, "5");
  EXPECT_FALSE(confirm->isEnabled());
}

TEST_F(LoginTest, HackerAnswerPresentsANewLoginScreenFromTheAskingScreen) {
  storeSignIn("7", "tok");
  // The back end is given the same user and token as the stored sign-in.
  app.backend().setToken("7", "tok");
  app.backend().answer("app/cart/index", Value{{"code", 0}, {"msg", "Hacker!"}});
  auto asker = login();
  // The call is sent from asker, and the Hacker! answer must present a new login screen from that
  // same screen and clear the stored token.
  core::Call(asker, "app/cart/index").send();
  app.runUntilIdle();
  auto presented = std::dynamic_pointer_cast<shell::LoginVC>(asker->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_FALSE(presented->not_loginOut());
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
}

}  // namespace
