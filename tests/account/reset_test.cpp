// Password reset: the phone screen and the reset screen.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/CheckTelPhoneNumVC.h"
#include "account/ResetPassword.h"
#include "platform/ui/TestApi.h"

namespace {

using account::CheckTelPhoneNumVC;
using account::ResetPassword;

// Every test here starts on the phone-check screen; the helpers below carry a test on to the reset
// screen and fill it in.
class ResetTest : public AccountTest {
 protected:
  // The order matters: the base setup runs first, then the launch to the login screen, and only
  // there does the forgot-password action exist to be tapped.
  void SetUp() override {
    AccountTest::SetUp();
    launchToLogin();
    app.tap("forgotPasswordClick:");
  }
  // The reset screen for the demo account; its code request answered.
  std::shared_ptr<ResetPassword> toReset(const std::string& phone = demo::demoAccount().phone) {
    app.type("phoneNumTextfield", phone);
    // Waiting lets the code request sent on arrival finish, so its toast and countdown are in
    // place before the caller looks.
    tapAndWait("nextButtonClick:");
    // Null when the tap left another screen on top, as after a number the phone screen refuses.
    return app.screenAs<ResetPassword>();
  }
  // Types the code, the new password and its repeat.
  void typeReset(const std::string& code, const std::string& password, const std::string& repeat) {
    app.type("authTextField", code);
    app.type("passwordTextField", password);
    app.type("againPasswordTextField", repeat);
  }
};

// Twelve digits go in and the field keeps the first eleven: "181123456789" becomes "18112345678".
// That number is still refused before any request leaves.
TEST_F(ResetTest, ThePhoneScreenChecksTheNumberAndCutsAtEleven) {
  ASSERT_TRUE(app.screenAs<CheckTelPhoneNumVC>());
  EXPECT_EQ(app.screen()->title(), "验证手机号");
  app.type("phoneNumTextfield", "181123456789");
  EXPECT_EQ(text("phoneNumTextfield"), "18112345678");
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"请输入正确的手机号"});
  EXPECT_TRUE(app.screenAs<CheckTelPhoneNumVC>());
  EXPECT_TRUE(app.requests().empty());
}

// Back here leaves the whole reset flow and returns to the login screen, not just one screen back.
TEST_F(ResetTest, BackOnThePhoneScreenDismissesTheReset) {
  app.tap("leftNavBtnClick:");
  expectSignedOutOnLogin();
}

TEST_F(ResetTest, OpeningTheResetScreenAsksForTheCodeAtOnce) {
  auto reset = toReset();
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->title(), "重置密码");
  EXPECT_EQ(text("phoneNumTextField"), demo::demoAccount().phone);
  // Exactly one code request, carrying the phone and the type "2".
  EXPECT_EQ(sent("app/Register/send_sms"),
            (std::vector<Fields>{{{"phone", demo::demoAccount().phone}, {"type", "2"}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"短信发送成功,请注意查收"});
  EXPECT_EQ(button("AuthCodeButton")->title(), "重新获取(59)");
  EXPECT_TRUE(reset->passwordTextField()->isSecureTextEntry());
  EXPECT_TRUE(reset->againPasswordTextField()->isSecureTextEntry());
  EXPECT_FALSE(button("nextButton")->isUserInteractionEnabled());
}

// One answer to the code request: its code, and whether that code should start the countdown.
struct SendCase {
  const char* name;
  int code;
  bool counts;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class ResetSendTest : public ResetTest, public ::testing::WithParamInterface<SendCase> {};

// Every case answers with the same message, so only the code decides. Codes 1 and 2 both count as
// sent and show the success toast instead of the message. Code 0 shows the message and leaves the
// button enabled, on its resting title.
TEST_P(ResetSendTest, AnyNonZeroCodeStartsTheCountdown) {
  app.backend().answer("app/Register/send_sms", answer(GetParam().code, "该手机号未注册"));
  toReset();
  auto code = button("AuthCodeButton");
  if (GetParam().counts) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"短信发送成功,请注意查收"});
    EXPECT_EQ(code->title(), "重新获取(59)");
  } else {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"该手机号未注册"});
    EXPECT_EQ(code->title(), "获取验证码");
    EXPECT_TRUE(code->isEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ResetSendTest,
                         ::testing::Values(SendCase{"Code1", 1, true}, SendCase{"Code2", 2, true},
                                           SendCase{"Code0", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits, traced. "1234567" in the code field keeps "123456". With five letters in the repeat
// the submit stays greyed, and a sixth enables it. "abcdef" plus "ghijklm" is thirteen letters,
// which the repeat cuts to twelve.
TEST_F(ResetTest, TypingLimitsAndTheSubmitButton) {
  toReset();
  auto next = button("nextButton");
  app.type("authTextField", "1234567");
  EXPECT_EQ(text("authTextField"), "123456");
  app.type("passwordTextField", "abcdefghijklmnop");  // no limit of its own
  EXPECT_EQ(text("passwordTextField"), "abcdefghijklmnop");
  app.type("againPasswordTextField", "abcde");
  EXPECT_FALSE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "保存修改_置灰");
  app.type("againPasswordTextField", "f");
  EXPECT_TRUE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "下一步_默认");
  app.type("againPasswordTextField", "ghijklm");
  EXPECT_EQ(text("againPasswordTextField"), "abcdefghijkl");
  // A change of the phone during the countdown: the resting title, still disabled.
  auto code = button("AuthCodeButton");
  // Deleting one character of the phone during the countdown is enough to stop it.
  ui::test::deleteBackward(*app.findAs<ui::TextField>("phoneNumTextField"));
  EXPECT_EQ(code->title(), "获取验证码");
  EXPECT_FALSE(code->isUserInteractionEnabled());
  EXPECT_FALSE(code->isEnabled());
}

struct ResetCase {
  const char* name;
  const char* phone;  // the phone field at submit
  const char* code;
  const char* password;
  const char* repeat;
  bool online;
  const char* toast;  // null: sent
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetCheckTest : public ResetTest, public ::testing::WithParamInterface<ResetCase> {};

// Each case breaks one rule, so its toast shows which check fires, and no refused case sends
// anything.
TEST_P(ResetCheckTest, ChecksInOrder) {
  const ResetCase& c = GetParam();
  toReset();
  // Set after the code went to the demo phone, so "13800138001" differs from the number the code
  // was requested for.
  app.findAs<ui::TextField>("phoneNumTextField")->setText(c.phone);
  typeReset(c.code, c.password, c.repeat);
  auto next = button("nextButton");
  // Without this, a short repeat such as the empty one would leave the button disabled, and the
  // tap would never reach the checks.
  next->setUserInteractionEnabled(true);  // the checks, whatever the repeat's length
  setOnline(c.online);
  // Clears what the code request left behind, so the empty-request and single-toast checks see
  // only the submit.
  forget();
  tapAndWait("nextButtonClick:");
  if (c.toast) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(app.requests().empty());
    EXPECT_TRUE(app.screenAs<ResetPassword>());
    return;
  }
  // The reset request carries the phone, the new password as "pwd", and the code.
  EXPECT_EQ(sent("app/Register/back_password"),
            (std::vector<Fields>{{{"phone", c.phone}, {"pwd", c.password}, {"code", c.code}}}));
}

// In NewLongerThanTheCutRepeat, thirteen letters go into both fields. The repeat keeps only
// twelve, so the two differ and the mismatch toast shows.
INSTANTIATE_TEST_SUITE_P(
    Rules, ResetCheckTest,
    ::testing::Values(
        ResetCase{"PhoneChanged", "13800138001", "1234", "abc123", "abc123", true, "两次输入的手机号不一致"},
        ResetCase{"CodeEmpty", "13800138000", "", "abc123", "abc123", true, "请输入验证码"},
        ResetCase{"NewEmpty", "13800138000", "1234", "", "abc123", true, "请输入新密码"},
        ResetCase{"RepeatEmpty", "13800138000", "1234", "abc123", "", true, "请再次输入新密码"},
        ResetCase{"SameLengthOtherLetters", "13800138000", "1234", "abc123", "abd123", true,
                  "两次的密码不一样，请重新输入"},
        ResetCase{"NewLongerThanTheCutRepeat", "13800138000", "1234", "abcdefghijklm", "abcdefghijklm", true,
                  "两次的密码不一样，请重新输入"},
        ResetCase{"NoNetwork", "13800138000", "1234", "abc123", "abc123", false, "服务器无响应，请稍后重试"},
        ResetCase{"Sent", "13800138000", "1234", "abc123", "abc123", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// After success no screen is presented over the root, and the new password with code "1234" signs
// in.
TEST_F(ResetTest, ASuccessDismissesTheWholeStackAndTheNewPasswordSignsIn) {
  toReset();
  typeReset("1234", "newpass1", "newpass1");
  forget();
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"密码找回成功"});
  expectSignedOutOnLogin();
  EXPECT_FALSE(app.window().rootViewController()->presentedViewController());

  app.type("userNameTextField", demo::demoAccount().phone);
  app.type("passwordTextField", "newpass1");
  app.type("messageCodeTextField", "1234");
  tapAndWait("login:");
  EXPECT_EQ(app.toastTexts().back(), "登录成功");
}

// A code the backend refuses shows the backend's message, and the typed fields stay as they were.
TEST_F(ResetTest, ARefusedResetShowsItsMessageAndKeepsTheFields) {
  toReset();
  typeReset("9999", "newpass1", "newpass1");
  forget();
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证码错误"});
  ASSERT_TRUE(app.screenAs<ResetPassword>());
  EXPECT_EQ(text("authTextField"), "9999");
  app.tap("leftNavBtnClick:");  // back to the phone screen, still in the reset stack
  EXPECT_TRUE(app.screenAs<CheckTelPhoneNumVC>());
}

}  // namespace
