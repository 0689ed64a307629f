// The account forms' checks, their order and texts, the feedback type model and the last-digits
// slice.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "logic/account/AccountChecks.h"
#include "logic/account/FeedBackModel.h"
#include "logic/core/TextRules.h"

namespace {

using account::Refusal;

std::string repeatedText(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The toast of a check's answer; "" when the form is accepted.
std::string told(const std::optional<Refusal>& refusal) { return refusal ? account::refusalText(*refusal) : ""; }

TEST(AccountChecksTest, RegistrationStepOne) {
  struct Case {
    const char* phone;
    std::optional<std::string> codePhone;
    const char* code;
    const char* toast;
  };
  const Case cases[] = {
      {"18112345678", "18112345678", "1234", "请输入正确的手机号"},
      {"1391234567", "1391234567", "1234", "请输入正确的手机号"},
      {"13912345678", std::nullopt, "1234", "输入的手机号与获取验证码的手机号不一致"},
      {"13912345678", "13912345679", "", "输入的手机号与获取验证码的手机号不一致"},
      {"13912345678", "13912345678", "", "请输入验证码"},
      {"13912345678", "13912345678", "123", "请输入完整的验证码"},
      {"13912345678", "13912345678", "1234", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(told(account::checkRegisterStep(c.phone, c.codePhone, c.code)), c.toast) << c.phone << " " << c.code;
}

TEST(AccountChecksTest, ShopForm) {
  struct Case {
    const char* shop;
    const char* address;
    const char* owner;
    const char* contact;
    const char* toast;
  };
  const Case cases[] = {
      {"", "", "", "", "请输入店铺名称"},
      {"新店", "", "", "", "请输入详细地址"},
      {"新店", "幸福路1号", "", "", "请输入正确的姓名"},
      {"新店", "幸福路1号", "李a", "13912345678", "请输入正确的姓名"},
      {"新店", "幸福路1号", "李 四", "13912345678", "请输入正确的姓名"},
      {"新店", "幸福路1号", "李四", "1391234567", "请输入正确的手机号"},
      {"新店", "幸福路1号", "李四", "13912345678", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(told(account::checkShopForm(c.shop, c.address, c.owner, c.contact)), c.toast) << c.owner << c.contact;
}

TEST(AccountChecksTest, Reset) {
  struct Case {
    const char* phone;
    const char* code;
    const char* password;
    const char* repeat;
    const char* toast;
  };
  const char* handed = "13800138000";
  const Case cases[] = {
      {"13800138001", "", "", "", "两次输入的手机号不一致"},
      {"13800138000", "", "abcdef", "abcdef", "请输入验证码"},
      {"13800138000", "1234", "", "abcdef", "请输入新密码"},
      {"13800138000", "1234", "abcdef", "", "请再次输入新密码"},
      {"13800138000", "1234", "abcdef", "abcdeg", "两次的密码不一样，请重新输入"},
      {"13800138000", "1234", "abcdefghijklm", "abcdefghijkl", "两次的密码不一样，请重新输入"},
      {"13800138000", "1234", "abcdef", "abcdef", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(told(account::checkReset(handed, c.phone, c.code, c.password, c.repeat)), c.toast) << c.password;
}

TEST(AccountChecksTest, PasswordChange) {
  struct Case {
    const char* current;
    const char* fresh;
    const char* repeat;
    const char* toast;
  };
  const Case cases[] = {
      {"", "", "", "当前密码不可以为空"},
      {"abcde", "", "", "密码由6-12位字母或数字组成，请重新输入"},
      {"abcdef", "", "", "新密码不可以为空"},
      {"abcdef", "12345", "12345", "密码由6-12位字母或数字组成，请重新输入"},
      {"abcdef", "123456", "123457", "两次输入的密码不一致，请重新输入"},
      {"abcdef", "abcdef", "abcdef", "新密码与当前密码不能一致"},
      {"abcdef", "123456", "123456", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(told(account::checkPasswordChange(c.current, c.fresh, c.repeat)), c.toast) << c.current << c.fresh;
}

TEST(AccountChecksTest, FeedbackCountsUtf16UnitsFrom30To200) {
  struct Case {
    std::optional<std::string> type;
    std::string text;
    const char* toast;
  };
  const Case cases[] = {
      {std::nullopt, repeatedText("好", 40), "请选择反馈类型"},
      {"", repeatedText("好", 40), "请选择反馈类型"},
      {"3", "", "请填写反馈信息"},
      {"3", repeatedText("好", 29), "至少30个字"},
      {"3", repeatedText("好", 30), ""},
      {"3", repeatedText("😀", 15), ""},  // 30 units
      {"3", repeatedText("a", 200), ""},
      {"3", repeatedText("a", 201), "之多200字评论,您已超限"},
      {"3", repeatedText("😀", 101), "之多200字评论,您已超限"},
  };
  for (const Case& c : cases) EXPECT_EQ(told(account::checkFeedback(c.type, c.text)), c.toast) << c.text.size();
}

TEST(AccountChecksTest, NamesAndNumbers) {
  EXPECT_TRUE(core::isMainlandMobile("13800138000"));
  EXPECT_TRUE(core::isMainlandMobile("15912345678"));
  EXPECT_FALSE(core::isMainlandMobile("12800138000"));
  EXPECT_FALSE(core::isMainlandMobile("138001380001"));
  EXPECT_FALSE(core::isMainlandMobile("1380013800a"));
  EXPECT_TRUE(core::isChineseName("李四"));
  EXPECT_FALSE(core::isChineseName(""));
  EXPECT_FALSE(core::isChineseName("Li四"));
}

TEST(AccountChecksTest, LastCharactersNeverSplitACharacter) {
  EXPECT_EQ(account::lastCharacters("138****8000", 4), "8000");
  EXPECT_EQ(account::lastCharacters("800", 4), "800");
  EXPECT_EQ(account::lastCharacters("", 4), "");
  EXPECT_EQ(account::lastCharacters("a😀bc", 4), "😀bc");
  EXPECT_EQ(account::lastCharacters("ab😀c", 2), "c");  // the pair would be cut: only what fits
}

TEST(FeedBackModelTest, TakesItsTwoKeysAndIgnoresTheRest) {
  auto model = account::FeedBackModel::modelWithDic(Value{{"type_id", 7}, {"type_name", "建议"}, {"extra", 1}});
  EXPECT_EQ(model->type_id(), 7);
  EXPECT_EQ(model->type_name(), "建议");
  EXPECT_TRUE(model->valueForKey("extra").is_null());
  EXPECT_EQ(model->valueForKey("type_name"), "建议");
  EXPECT_EQ(account::FeedBackModel(Value{{"type_name", nullptr}}).type_name(), "");
  EXPECT_TRUE(account::FeedBackModel(Value::array({1})).type_id().is_null());
}

}  // namespace
