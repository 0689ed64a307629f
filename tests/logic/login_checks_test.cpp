// The login form's checks, their order and texts, without a window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "logic/core/signin/LoginChecks.h"

namespace {

using core::LoginRefusal;

// The toast of a check's answer; "" when the form is accepted.
std::string told(const std::optional<LoginRefusal>& refusal) { return refusal ? core::loginRefusalText(*refusal) : ""; }

TEST(LoginChecksTest, LoginChecksInOrder) {
  struct Case {
    const char* phone;
    const char* password;
    const char* code;
    const char* toast;
  };
  const Case cases[] = {
      {"", "", "", "手机号不可以为空"},
      {"", "123456", "1234", "手机号不可以为空"},
      {"18112345678", "", "", "请输入正确的手机号"},
      {"1341234567", "123456", "1234", "请输入正确的手机号"},
      {"134123456789", "123456", "1234", "请输入正确的手机号"},
      {"1341234567a", "123456", "1234", "请输入正确的手机号"},
      {"13412345678", "", "", "密码由6-12位字母或数字组成，请重新输入"},
      {"13412345678", "12345", "1234", "密码由6-12位字母或数字组成，请重新输入"},
      {"13412345678", "密码密码密", "1234", "密码由6-12位字母或数字组成，请重新输入"},
      {"13412345678", "!@#$%^", "", "请输入验证码"},
      {"13412345678", "123456", "123", "请输入正确的验证码"},
      {"13412345678", "123456", "一二三", "请输入正确的验证码"},
      {"13412345678", "!@#$%^", "1234", ""},
      {"13412345678", "密码密码密码", "abcd", ""},
      {"13412345678", "123456789012", "12345", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phone) + " / " + c.password + " / " + c.code);
    EXPECT_EQ(told(core::checkLogin(c.phone, c.password, c.code)), c.toast);
  }
}

// The SMS button checks the phone alone, with the login's texts.
TEST(LoginChecksTest, CodeRequestChecksThePhoneOnly) {
  EXPECT_EQ(told(core::checkLoginPhone("")), "手机号不可以为空");
  EXPECT_EQ(told(core::checkLoginPhone("18112345678")), "请输入正确的手机号");
  EXPECT_EQ(told(core::checkLoginPhone("13412345678")), "");
}

}  // namespace
