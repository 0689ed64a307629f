#pragma once
// The account forms' limits and the order in which each form refuses its input.
#include <cstddef>
#include <optional>
#include <string>

namespace account {

inline constexpr size_t kPhoneLength = 11;
inline constexpr size_t kPasswordMin = 6;
inline constexpr size_t kPasswordMax = 12;
inline constexpr size_t kFeedbackMin = 30;
inline constexpr size_t kFeedbackMax = 200;

enum class Refusal {
  PhoneInvalid,
  PhoneNotTheCodesPhone,  // registration: not the number the code was sent to
  CodeEmpty,
  CodeIncomplete,
  ShopNameEmpty,
  AddressEmpty,
  NameInvalid,
  PhoneChanged,  // reset: not the number handed over
  NewPasswordEmpty,
  RepeatEmpty,
  RepeatDiffers,
  CurrentPasswordEmpty,
  PasswordLength,
  NewPasswordRequired,
  PasswordsDisagree,
  NewEqualsCurrent,
  FeedbackTypeMissing,
  FeedbackEmpty,
  FeedbackTooShort,
  FeedbackTooLong,
};

// The toast that tells the refusal.
const char* refusalText(Refusal refusal);

// Registration, step 1: `codePhone` is the number of the last code request (none before it).
std::optional<Refusal> checkRegisterStep(const std::string& phone, const std::optional<std::string>& codePhone,
                                         const std::string& code);
// Registration, step 2.
std::optional<Refusal> checkShopForm(const std::string& shopName, const std::string& address,
                                     const std::string& ownerName, const std::string& contactPhone);
// Password reset.
std::optional<Refusal> checkReset(const std::string& handedPhone, const std::string& phone, const std::string& code,
                                  const std::string& password, const std::string& repeat);
// Password change.
std::optional<Refusal> checkPasswordChange(const std::string& current, const std::string& newPassword,
                                           const std::string& repeat);
// Feedback: the chosen type and the text.
std::optional<Refusal> checkFeedback(const std::optional<std::string>& type, const std::string& text);

// The last `count` characters of a text (never splitting one); the whole text when shorter.
std::string lastCharacters(const std::string& text, size_t count);

}  // namespace account
