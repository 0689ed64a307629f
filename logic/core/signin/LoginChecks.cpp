/*
 * Checks the login form in a fixed order and stops at the first failure. The SMS button checks
 * only the phone. The login button checks the phone, then the password's length, then the code. A
 * separate function maps each refusal to its toast text.
 */
#include "logic/core/signin/LoginChecks.h"

#include "logic/core/TextRules.h"
#include "platform/foundation/Text.h"

namespace core {

const char* loginRefusalText(LoginRefusal refusal) {
  switch (refusal) {
    case LoginRefusal::PhoneEmpty: return "手机号不可以为空";
    case LoginRefusal::PhoneInvalid: return "请输入正确的手机号";
    case LoginRefusal::PasswordLength: return "密码由6-12位字母或数字组成，请重新输入";
    case LoginRefusal::CodeEmpty: return "请输入验证码";
    case LoginRefusal::CodeIncomplete: return "请输入正确的验证码";
  }
  // Reached only by a value outside the five enumerators, which gets an empty toast.
  return "";
}

std::optional<LoginRefusal> checkLoginPhone(const std::string& phone) {
  if (phone.empty()) return LoginRefusal::PhoneEmpty;
  if (!isMainlandMobile(phone)) return LoginRefusal::PhoneInvalid;
  return std::nullopt;
}

std::optional<LoginRefusal> checkLogin(const std::string& phone, const std::string& password, const std::string& code) {
  if (auto refusal = checkLoginPhone(phone)) return refusal;
  // Only the length counts.
  if (sys::textLength(password) < kLoginPasswordMin) return LoginRefusal::PasswordLength;
  if (code.empty()) return LoginRefusal::CodeEmpty;
  if (sys::textLength(code) < kLoginCodeLength) return LoginRefusal::CodeIncomplete;
  return std::nullopt;
}

}  // namespace core
