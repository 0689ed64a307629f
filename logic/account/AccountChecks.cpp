/*
 * Validates the account forms (registration in two steps, password reset, password change and
 * feedback) and maps each refusal to its toast text. Each check tests its fields in a fixed order
 * and returns the first refusal it meets, or nullopt when every test passes. So when several
 * fields are wrong, the order of the ifs decides which message the user sees. Lengths are counted
 * with sys::textLength, not std::string::size.
 */
#include "logic/account/AccountChecks.h"

#include "logic/core/TextRules.h"
#include "platform/foundation/Text.h"

namespace account {

// The empty string after the switch is reached only for a value outside the listed enumerators,
// such as one cast from an integer.
const char* refusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::PhoneInvalid: return "请输入正确的手机号";
    case Refusal::PhoneNotTheCodesPhone: return "输入的手机号与获取验证码的手机号不一致";
    case Refusal::CodeEmpty: return "请输入验证码";
    case Refusal::CodeIncomplete: return "请输入完整的验证码";
    case Refusal::ShopNameEmpty: return "请输入店铺名称";
    case Refusal::AddressEmpty: return "请输入详细地址";
    case Refusal::NameInvalid: return "请输入正确的姓名";
    case Refusal::PhoneChanged: return "两次输入的手机号不一致";
    case Refusal::NewPasswordEmpty: return "请输入新密码";
    case Refusal::RepeatEmpty: return "请再次输入新密码";
    case Refusal::RepeatDiffers: return "两次的密码不一样，请重新输入";
    case Refusal::CurrentPasswordEmpty: return "当前密码不可以为空";
    case Refusal::PasswordLength: return "密码由6-12位字母或数字组成，请重新输入";
    case Refusal::NewPasswordRequired: return "新密码不可以为空";
    case Refusal::PasswordsDisagree: return "两次输入的密码不一致，请重新输入";
    case Refusal::NewEqualsCurrent: return "新密码与当前密码不能一致";
    case Refusal::FeedbackTypeMissing: return "请选择反馈类型";
    case Refusal::FeedbackEmpty: return "请填写反馈信息";
    case Refusal::FeedbackTooShort: return "至少30个字";
    case Refusal::FeedbackTooLong: return "之多200字评论,您已超限";
  }
  return "";
}

std::optional<Refusal> checkRegisterStep(const std::string& phone, const std::optional<std::string>& codePhone,
                                         const std::string& code) {
  // The phone is checked first, so the code fields are not looked at while the number is bad. The
  // code phone must equal the entered phone exactly.
  if (!core::isMainlandMobile(phone)) return Refusal::PhoneInvalid;
  if (!codePhone || *codePhone != phone) return Refusal::PhoneNotTheCodesPhone;
  if (code.empty()) return Refusal::CodeEmpty;
  // A code of 1 to 3 characters is incomplete; one of 4 or more passes.
  if (sys::textLength(code) <= 3) return Refusal::CodeIncomplete;
  return std::nullopt;
}

std::optional<Refusal> checkShopForm(const std::string& shopName, const std::string& address,
                                     const std::string& ownerName, const std::string& contactPhone) {
  if (shopName.empty()) return Refusal::ShopNameEmpty;
  if (address.empty()) return Refusal::AddressEmpty;
  if (!core::isChineseName(ownerName)) return Refusal::NameInvalid;
  if (!core::isMainlandMobile(contactPhone)) return Refusal::PhoneInvalid;
  return std::nullopt;
}

std::optional<Refusal> checkReset(const std::string& handedPhone, const std::string& phone, const std::string& code,
                                  const std::string& password, const std::string& repeat) {
  // The phones are compared byte for byte, so any edit to the handed-over number refuses before
  // the other fields are read.
  if (handedPhone != phone) return Refusal::PhoneChanged;
  if (code.empty()) return Refusal::CodeEmpty;
  if (password.empty()) return Refusal::NewPasswordEmpty;
  if (repeat.empty()) return Refusal::RepeatEmpty;
  if (password != repeat) return Refusal::RepeatDiffers;
  return std::nullopt;
}

std::optional<Refusal> checkPasswordChange(const std::string& current, const std::string& newPassword,
                                           const std::string& repeat) {
  if (current.empty()) return Refusal::CurrentPasswordEmpty;
  // A length of 5 or less is refused, so six is the shortest accepted; the current password gets
  // the same rule as the new one.
  if (sys::textLength(current) <= 5) return Refusal::PasswordLength;
  if (newPassword.empty()) return Refusal::NewPasswordRequired;
  if (sys::textLength(newPassword) <= 5) return Refusal::PasswordLength;
  // The repeat is compared before the check against the current password. A new password equal to
  // the current one but mistyped in the repeat gets PasswordsDisagree.
  if (repeat != newPassword) return Refusal::PasswordsDisagree;
  if (newPassword == current) return Refusal::NewEqualsCurrent;
  return std::nullopt;
}

std::optional<Refusal> checkFeedback(const std::optional<std::string>& type, const std::string& text) {
  if (!type || type->empty()) return Refusal::FeedbackTypeMissing;
  if (text.empty()) return Refusal::FeedbackEmpty;
  const size_t length = sys::textLength(text);
  // Example: 29 characters is too short, 30 through 200 pass, 201 is too long.
  if (length < kFeedbackMin) return Refusal::FeedbackTooShort;
  if (length > kFeedbackMax) return Refusal::FeedbackTooLong;
  return std::nullopt;
}

std::string lastCharacters(const std::string& text, size_t count) {
  const size_t length = sys::textLength(text);
  // Example: a 10-character text with count 4 gives skip 6, and the text after the 6-character
  // prefix is returned.
  if (length <= count) return text;
  // Skip whole characters from the front so that at most `count` units remain.
  const size_t skip = length - count;
  std::string head = sys::textPrefix(text, skip);
  // The tail is cut at the prefix's byte size. A prefix shorter than skip characters is asked for
  // again with one more character.
  if (sys::textLength(head) < skip) head = sys::textPrefix(text, skip + 1);
  return text.substr(head.size());
}

}  // namespace account
