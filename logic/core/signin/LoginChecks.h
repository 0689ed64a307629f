#pragma once
// The login form's limits and the order in which it refuses its input.
#include <cstddef>
#include <optional>
#include <string>

namespace core {

inline constexpr size_t kLoginPasswordMin = 6;
inline constexpr size_t kLoginCodeLength = 4;

enum class LoginRefusal {
  PhoneEmpty,
  PhoneInvalid,
  PasswordLength,
  CodeEmpty,
  CodeIncomplete,
};

// The toast that tells the refusal.
const char* loginRefusalText(LoginRefusal refusal);

// The number a login code is sent to (the SMS button), and the first two checks of the login.
std::optional<LoginRefusal> checkLoginPhone(const std::string& phone);
// The login button: the phone, then the password's length, then the code.
std::optional<LoginRefusal> checkLogin(const std::string& phone, const std::string& password, const std::string& code);

// Shown when a login answered as accepted carries a sign-in that cannot be stored, whatever the
// cause.
inline constexpr const char* kLoginNotStoredText = "登录失败，请稍后重试";
// Shown when a logout cannot be stored: the person stays signed in.
inline constexpr const char* kLogoutNotStoredText = "退出失败，请稍后重试";

}  // namespace core
