// The password change of a signed-in user.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/ChangePasswordVC.h"

namespace {

using account::ChangePasswordVC;

// Each test starts signed in with the password change pushed on the current stack.
class ChangePasswordTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    launchSignedIn();
    screen = open(std::make_shared<ChangePasswordVC>());
  }
  // An empty argument leaves its field untouched instead of typing nothing into it.
  void fill(const std::string& current, const std::string& fresh, const std::string& repeat) {
    if (!current.empty()) app.type("oldPasswordTextField", current);
    if (!fresh.empty()) app.type("newsPasswordTexyField", fresh);
    if (!repeat.empty()) app.type("againTextField", repeat);
  }
  void submit() {
    // Forgetting right before the tap leaves only this submit's toasts and requests to check.
    screen->submitBtn()->setEnabled(true);  // the checks, whatever the repeat's length
    forget();
    tapAndWait("keepChangePassword:");
  }
  std::shared_ptr<ChangePasswordVC> screen;
};

TEST_F(ChangePasswordTest, SecureFieldsCutAtTwelveAndTheSubmitButtonFollowsTheRepeat) {
  EXPECT_EQ(screen->title(), "修改密码");
  for (const char* field : {"oldPasswordTextField", "newsPasswordTexyField", "againTextField"}) {
    EXPECT_TRUE(app.findAs<ui::TextField>(field)->isSecureTextEntry()) << field;
    // Thirteen letters typed into a field keep only the first twelve.
    app.type(field, "abcdefghijklm");
    EXPECT_EQ(text(field), "abcdefghijkl") << field;
  }
  app.findAs<ui::TextField>("oldPasswordTextField")->setText("");
  // Eleven letters plus an emoji of two UTF-16 units would come to thirteen, so the whole emoji is
  // dropped rather than half of it.
  app.paste("oldPasswordTextField", "abcdefghijk\xF0\x9F\x98\x80");  // an emoji of two units at the limit
  EXPECT_EQ(text("oldPasswordTextField"), "abcdefghijk");
  app.findAs<ui::TextField>("againTextField")->setText("");
  auto submitButton = button("submitBtn");
  app.type("againTextField", "abcde");
  EXPECT_FALSE(submitButton->isEnabled());
  // The button depends only on the repeat field's length: five characters leave it off and six
  // turn it on.
  app.type("againTextField", "x");  // enabled at six, matching or not
  EXPECT_TRUE(submitButton->isEnabled());
}

struct ChangeCase {
  const char* name;
  const char* current;
  const char* fresh;
  const char* repeat;
  bool online;
  // A null toast means every check passes and the request goes out.
  const char* toast;  // null: sent
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangePasswordCheckTest : public ChangePasswordTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePasswordCheckTest, ChecksInOrder) {
  const ChangeCase& c = GetParam();
  fill(c.current, c.fresh, c.repeat);
  setOnline(c.online);
  submit();
  if (c.toast) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(app.requests().empty());
    return;
  }
  auto requests = app.requestsTo("app/User/edit_pwd");
  ASSERT_EQ(requests.size(), 1u);
  // The screen's own fields are phone, the current password as pwd and the new one as new_pwd. The
  // token comes from the request layer.
  EXPECT_EQ(own(requests[0]), (Fields{{"phone", demo::demoAccount().phone}, {"pwd", c.current}, {"new_pwd", c.fresh}}));
  EXPECT_EQ(requests[0].fields["token"], demo::demoAccount().token);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChangePasswordCheckTest,
    ::testing::Values(
        ChangeCase{"CurrentEmpty", "", "abc123", "abc123", true, "当前密码不可以为空"},
        ChangeCase{"CurrentOfFive", "abcde", "", "", true, "密码由6-12位字母或数字组成，请重新输入"},
        ChangeCase{"NewEmpty", "demo123456", "", "abc123", true, "新密码不可以为空"},
        ChangeCase{"NewOfFive", "demo123456", "abc12", "abc12", true, "密码由6-12位字母或数字组成，请重新输入"},
        ChangeCase{"RepeatDiffers", "demo123456", "abc123", "abc124", true, "两次输入的密码不一致，请重新输入"},
        ChangeCase{"NoNetwork", "demo123456", "abc123", "abc123", false, "服务器无响应，请稍后重试"},
        ChangeCase{"SymbolsOnlySent", "demo123456", "!@#$%^", "!@#$%^", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePasswordTest, ANewPasswordEqualToTheCurrentEmptiesBothNewFields) {
  fill("abc123", "abc123", "abc123");
  submit();
  // Both new fields are emptied and the current password is kept, so only the new one has to be
  // typed again.
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"新密码与当前密码不能一致"});
  EXPECT_EQ(text("oldPasswordTextField"), "abc123");
  EXPECT_EQ(text("newsPasswordTexyField"), "");
  EXPECT_EQ(text("againTextField"), "");
}

TEST_F(ChangePasswordTest, ASuccessShowsItsMessageAndReturnsToTheRoot) {
  core::SaveInfo::shareSaveInfo().setPassWord("demo123456");
  fill("demo123456", "newpass1", "newpass1");
  submit();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"密码修改成功"});
  // The stack is popped to its root, and the stored password and token are left as they were.
  EXPECT_EQ(app.screen()->navigationController()->viewControllers().size(), 1u);
  // The sign-in store keeps the password it had.
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().passWord(), "demo123456");
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().token(), demo::demoAccount().token);
}

struct ChangeAnswerCase {
  const char* name;
  Value code;
  const char* msg;
};

void PrintTo(const ChangeAnswerCase& c, std::ostream* os) { *os << c.name; }

class ChangePasswordAnswerTest : public ChangePasswordTest, public ::testing::WithParamInterface<ChangeAnswerCase> {};

TEST_P(ChangePasswordAnswerTest, OtherAnswersShowTheirMessageAndKeepTheFields) {
  app.backend().answer("app/User/edit_pwd", Value{{"code", GetParam().code}, {"msg", GetParam().msg}});
  fill("demo123456", "newpass1", "newpass1");
  submit();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{GetParam().msg});
  EXPECT_EQ(app.screen(), screen);
  EXPECT_EQ(text("newsPasswordTexyField"), "newpass1");
}

// A code of 0 and a code sent as the text "1" are both treated as not a success. The message
// shows, the screen stays, and the fields are kept.
INSTANTIATE_TEST_SUITE_P(Answers, ChangePasswordAnswerTest,
                         ::testing::Values(ChangeAnswerCase{"Code0", 0, "当前密码错误"},
                                           ChangeAnswerCase{"CodeAsText", "1", "成功"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePasswordTest, HackerShowsItsMessageAndPresentsTheLoginScreen) {
  app.backend().answer("app/User/edit_pwd", answer(0, "Hacker!"));
  fill("demo123456", "newpass1", "newpass1");
  submit();
  // The server's message is shown as a toast before the sign-out to the login screen.
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"Hacker!"});
  expectSignedOutOnLogin();
}

}  // namespace
