// The change of the bound phone: the current number's code dialog, the new number, the success page.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/ChangePhoneAndGetCodeVC.h"
#include "account/ChangePhoneNumVC.h"
#include "account/ChangePhoneSuccessVC.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TestApi.h"

namespace {

using account::ChangePhoneAndGetCodeVC;
using account::ChangePhoneNumVC;

// A number step two accepts as a mobile number, unlike "18112345678", which it refuses.
const char* const kNewNumber = "13912345678";

class PhoneChangeTest : public AccountTest {
 protected:
  // Each test opens the step it needs itself after signing in; confirmCode opens step one on its
  // own, so a test using it must not open step one first.
  void SetUp() override {
    AccountTest::SetUp();
    launchSignedIn();
  }
  // "8000" is the tail step one shows in its dialog message, and the account name is the number
  // the step-one code is sent to.
  std::shared_ptr<ChangePhoneNumVC> openStepOne() {
    auto step = std::make_shared<ChangePhoneNumVC>();
    step->setPhoneNumStr("8000");
    step->setAccountNameStr(demo::demoAccount().phone);
    return open(step);
  }
  // Opens step two directly with the values step one hands over after an accepted code: the
  // account name and the confirmed code "1234".
  std::shared_ptr<ChangePhoneAndGetCodeVC> openStepTwo() {
    auto step = std::make_shared<ChangePhoneAndGetCodeVC>();
    step->setAccountNameStr(demo::demoAccount().phone);
    step->setAuthStr("1234");
    return open(step);
  }
  std::vector<ui::test::DialogInfo> dialogs() { return ui::test::dialogs(app.window()); }
  // Both accessors use .at(), so with no dialog up they throw instead of reading past the end;
  // enabled.at(1) is the second button, "确认", since the buttons are {"取消", "确认"}.
  ui::TextField& dialogField() { return *dialogs().at(0).fields.at(0); }
  bool confirmEnabled() { return dialogs().at(0).enabled.at(1); }
  // Step one's code request, then `code` confirmed in its dialog; the check answers.
  void confirmCode(const std::string& code) {
    openStepOne();
    tapAndWait("changePhoneClick:");
    ui::test::typeText(dialogField(), code);
    // Clears the code request's toast "验证码已发送", so the tests that follow see only the check's
    // toast.
    forget();
    app.alertAction("确认");
    app.runUntilIdle();
  }
};

// The current number's code goes out with type "5", and the dialog opens with confirm disabled and
// an empty number-pad field; cancel closes it.
TEST_F(PhoneChangeTest, TheCodeRequestGoesToTheCurrentNumberAndOpensTheDialog) {
  openStepOne();
  EXPECT_EQ(app.screen()->title(), "修改绑定手机");
  tapAndWait("changePhoneClick:");
  EXPECT_EQ(sent("app/Register/send_sms"),
            (std::vector<Fields>{{{"phone", demo::demoAccount().phone}, {"type", "5"}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证码已发送"});
  auto shown = dialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "Alert");
  EXPECT_EQ(shown[0].title, "验证手机号");
  EXPECT_EQ(shown[0].message, "输入手机尾号8000接受到的短信验证码");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"取消", "确认"}));
  EXPECT_FALSE(confirmEnabled());
  ASSERT_EQ(shown[0].fields.size(), 1u);
  EXPECT_EQ(dialogField().placeholder(), "验证码");
  EXPECT_EQ(dialogField().keyboardType(), ui::KeyboardType::NumberPad);
  app.alertAction("取消");
  EXPECT_TRUE(dialogs().empty());
}

// A refused code request shows the server's message and still opens the dialog, so the user can
// enter a code received earlier.
TEST_F(PhoneChangeTest, ARefusedCodeRequestStillOpensTheDialogAfterItsMessage) {
  app.backend().answer("app/Register/send_sms", answer(0, "发送过于频繁"));
  openStepOne();
  tapAndWait("changePhoneClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"发送过于频繁"});
  EXPECT_EQ(dialogs().size(), 1u);
}

// Confirm is enabled only at exactly four characters: a fifth is refused, leaving "1234", and one
// backspace disables confirm again.
TEST_F(PhoneChangeTest, ConfirmNeedsExactlyFourCharactersAndAFifthIsCut) {
  openStepOne();
  tapAndWait("changePhoneClick:");
  ui::test::typeText(dialogField(), "123");
  EXPECT_FALSE(confirmEnabled());
  ui::test::typeText(dialogField(), "4");
  EXPECT_TRUE(confirmEnabled());
  ui::test::typeText(dialogField(), "5");
  EXPECT_EQ(dialogField().text(), "1234");
  EXPECT_TRUE(confirmEnabled());
  ui::test::deleteBackward(dialogField());
  EXPECT_FALSE(confirmEnabled());
}

// The check sends the current number, the typed code and type "5"; a refusal reopens the dialog
// with an empty field and confirm disabled again.
TEST_F(PhoneChangeTest, AWrongCodeReopensAnEmptyDialog) {
  confirmCode("9999");
  EXPECT_EQ(sent("app/Register/check_sms"),
            (std::vector<Fields>{{{"phone", demo::demoAccount().phone}, {"code", "9999"}, {"type", "5"}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证码错误"});
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(dialogField().text(), "");
  EXPECT_FALSE(confirmEnabled());
}

// An accepted code opens step two with the account name and the confirmed code, which step two
// sends later as "code".
TEST_F(PhoneChangeTest, AnAcceptedCodeOpensTheNewNumberStep) {
  confirmCode("1234");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证成功"});
  auto step = app.screenAs<ChangePhoneAndGetCodeVC>();
  ASSERT_TRUE(step);
  EXPECT_EQ(step->accountNameStr(), demo::demoAccount().phone);
  EXPECT_EQ(step->authStr(), "1234");
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(PhoneChangeTest, HackerOnTheCodeRequestShowsTheLoginScreenWithoutADialog) {
  app.backend().answer("app/Register/send_sms", answer(0, "Hacker!"));
  openStepOne();
  tapAndWait("changePhoneClick:");
  EXPECT_TRUE(dialogs().empty());
  expectSignedOutOnLogin();
}

TEST_F(PhoneChangeTest, HackerWhileTheDialogIsOpenClosesItThenShowsTheLoginScreen) {
  openStepOne();
  // A first code request waits; a second one opens the dialog; then the first answers "Hacker!".
  app.backend().answer("app/Register/send_sms", answer(0, "Hacker!"));
  app.backend().hold("app/Register/send_sms");
  tapAndWait("changePhoneClick:");
  ASSERT_EQ(app.backend().heldCount("app/Register/send_sms"), 1);
  app.backend().answer("app/Register/send_sms", answer(1, "验证码已发送"));
  tapAndWait("changePhoneClick:");
  ASSERT_EQ(dialogs().size(), 1u);
  // Releasing delivers the held "Hacker!" answer only now that the second request's dialog is up;
  // runUntilIdle lets the dismissal and the sign-out finish before the checks.
  app.backend().release("app/Register/send_sms");
  app.runUntilIdle();
  EXPECT_TRUE(dialogs().empty());
  expectSignedOutOnLogin();
}

// The code check treats "Hacker!" like any other refusal: the message is toasted, the dialog asked
// again, and the saved token is unchanged.
TEST_F(PhoneChangeTest, TheCodeCheckTakesNoHackerRule) {
  app.backend().answer("app/Register/check_sms", answer(0, "Hacker!"));
  confirmCode("1234");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"Hacker!"});
  EXPECT_EQ(dialogs().size(), 1u);  // asked again, still signed in
  EXPECT_TRUE(app.screenAs<ChangePhoneNumVC>());
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().token(), demo::demoAccount().token);
}

// Both buttons start untouchable; twelve typed digits are cut to eleven, which makes the code
// button touchable, but its press still checks the mobile format and sends nothing on failure.
TEST_F(PhoneChangeTest, TheNewNumberStepButtonsFollowTheFields) {
  auto step = openStepTwo();
  auto code = button("AuthCodeButton");
  auto next = button("nextButton");
  EXPECT_FALSE(code->isUserInteractionEnabled());
  EXPECT_FALSE(next->isUserInteractionEnabled());
  app.type("phoneNumTextField", "181123456789");
  EXPECT_EQ(text("phoneNumTextField"), "18112345678");
  EXPECT_TRUE(code->isUserInteractionEnabled());
  press("AuthCodeButton");  // eleven characters, not a mobile number
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"请输入正确的手机号"});
  EXPECT_TRUE(app.requests().empty());

  app.type("authTextField", "123");
  EXPECT_FALSE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "保存修改_置灰");
  // After "123", typing "45" keeps only the "4": the code field stops at four characters, and next
  // becomes touchable, with its image changing, only then.
  app.type("authTextField", "45");
  EXPECT_EQ(text("authTextField"), "1234");
  EXPECT_TRUE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "下一步_默认");
  EXPECT_EQ(step->title(), "修改绑定手机");
}

// The new number's code goes out with type "6", and the button's countdown title starts at 59.
TEST_F(PhoneChangeTest, TheNewNumbersCodeIsOfTypeSix) {
  openStepTwo();
  app.type("phoneNumTextField", kNewNumber);
  press("AuthCodeButton");
  EXPECT_EQ(sent("app/Register/send_sms"), (std::vector<Fields>{{{"phone", kNewNumber}, {"type", "6"}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"短信发送成功,请注意查收"});
  EXPECT_EQ(button("AuthCodeButton")->title(), "重新获取(59)");
}

// The request carries the current number with step two's authStr as "code", and the new number
// with the typed code as "new_code"; both are "1234" here, and no code needs to have been asked
// for the new number.
TEST_F(PhoneChangeTest, ASubmittedChangeCarriesBothProofsAndEndsOnTheSuccessPage) {
  openStepTwo();
  app.type("phoneNumTextField", kNewNumber);
  app.type("authTextField", "1234");  // no code asked for: the submit still goes
  tapAndWait("nestBtnClick:");
  auto requests = app.requestsTo("app/User/edit_bind_phone");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields["user_id"], demo::demoAccount().userId);
  EXPECT_EQ(own(requests[0]), (Fields{{"phone", demo::demoAccount().phone},
                                      {"code", "1234"},
                                      {"new_phone", kNewNumber},
                                      {"new_code", "1234"}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"修改绑定手机成功"});
  ASSERT_TRUE(app.screenAs<account::ChangePhoneSuccessVC>());
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().loginName(), demo::demoAccount().phone);  // not rewritten
  // This button pops back to the navigation root, leaving one screen on the stack.
  press("firstViewButton");
  EXPECT_EQ(app.screen()->navigationController()->viewControllers().size(), 1u);
}

// One refused change: the server's message, and whether it should end on the login screen instead
// of staying on step two.
struct BindAnswerCase {
  const char* name;
  const char* msg;
  bool login;
};

void PrintTo(const BindAnswerCase& c, std::ostream* os) { *os << c.name; }

class PhoneChangeAnswerTest : public PhoneChangeTest, public ::testing::WithParamInterface<BindAnswerCase> {};

// An ordinary refusal toasts the server's message and keeps step two with the typed number;
// "Hacker!" signs the user out instead.
TEST_P(PhoneChangeAnswerTest, RefusedChanges) {
  app.backend().answer("app/User/edit_bind_phone", answer(0, GetParam().msg));
  openStepTwo();
  app.type("phoneNumTextField", kNewNumber);
  app.type("authTextField", "1234");
  tapAndWait("nestBtnClick:");
  if (GetParam().login) {
    expectSignedOutOnLogin();
    return;
  }
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{GetParam().msg});
  EXPECT_TRUE(app.screenAs<ChangePhoneAndGetCodeVC>());
  EXPECT_EQ(text("phoneNumTextField"), kNewNumber);
}

INSTANTIATE_TEST_SUITE_P(Answers, PhoneChangeAnswerTest,
                         ::testing::Values(BindAnswerCase{"Refused", "新手机号验证码错误", false},
                                           BindAnswerCase{"Hacker", "Hacker!", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
