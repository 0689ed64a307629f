#pragma once
// What the account screens share: building their fields and buttons, the typing rules of the
// phone, code and password fields, and the order in which each form refuses its input.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace core {
enum class SuccessTest;
}
namespace ui {
class ViewController;
}

namespace account {

// ---- Layout (what an interface file would hold) ----

std::shared_ptr<ui::TextField> addField(ui::View& root, const char* outlet, const ui::Rect& frame,
                                        const char* placeholder, std::weak_ptr<ui::TextFieldDelegate> delegate);
std::shared_ptr<ui::Label> addLabel(ui::View& root, const char* outlet, const ui::Rect& frame,
                                    const std::string& text);

// A button sending `action` ("nextButtonClick:") to screen.*method on touch-up-inside; the
// screen is held weakly.
template <class VC>
std::shared_ptr<ui::Button> addButton(ui::View& root, VC& screen, const char* outlet, const ui::Rect& frame,
                                      const std::string& title, const char* action, void (VC::*method)(ui::Button*)) {
  auto button = std::make_shared<ui::Button>(frame);
  if (outlet) button->setOutletName(outlet);
  button->setTitle(title);
  std::weak_ptr<VC> weak = screen.template selfAs<VC>();
  button->addTarget(
      &screen, action,
      [weak, method](ui::Control& sender) {
        if (auto s = weak.lock()) ((*s).*method)(dynamic_cast<ui::Button*>(&sender));
      },
      ui::ControlEvent::TouchUpInside);
  root.addSubview(button);
  return button;
}

// ---- Typing rules ----

inline constexpr size_t kPhoneLength = 11;
inline constexpr size_t kPasswordMin = 6;
inline constexpr size_t kPasswordMax = 12;

// The text the field would hold after the change.
std::string changedText(const ui::TextField& field, size_t location, size_t length, const std::string& replacement);
// When `changed` has `limit` or more characters the field is set to its first `limit` (never
// splitting a character) and the change is refused (false); otherwise it is accepted.
bool acceptWithin(ui::TextField& field, const std::string& changed, size_t limit);
// The SMS-code button for the phone field's state: with a whole number it takes touches, white
// title on "下一步_默认"; otherwise it takes none, grey title on "获取验证码". The title is
// "获取验证码" either way.
void setCodeButtonForPhone(ui::Button& button, bool wholeNumber);
// The phone-field rule of the SMS forms: answers whether the change is accepted.
bool applyPhoneRule(ui::TextField& field, const std::string& changed, ui::Button* codeButton);
// A submit button that takes touches on "下一步_默认", or none on "保存修改_置灰".
void setSubmitButtonActive(ui::Button& button, bool active);
// Ends editing of each field that edits.
void resignAll(const std::vector<std::shared_ptr<ui::TextField>>& fields);

// The last `count` characters of a text; the whole text when it is shorter.
std::string lastCharacters(const std::string& text, size_t count);

// ---- SMS codes ----

// Asks "app/Register/send_sms" for a code of `type` to `phone` (network pre-check first, no
// "Hacker!" rule). An answer passing `test` shows "短信发送成功,请注意查收" and runs `sent`; any
// other shows its "msg". Answers false when the pre-check stopped it.
bool requestSmsCode(std::shared_ptr<ui::ViewController> asker, const std::string& phone, const char* type,
                    core::SuccessTest test, std::function<void()> sent);

// The "Hacker!" rule where a screen handles the answer itself: clears the sign-in and presents a
// new login screen from `screen`.
void presentLoginAfterHacker(ui::ViewController& screen);
bool isHackerAnswer(const Value& answer);

// ---- Refusals of the account forms ----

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
// Feedback: the type and the text (before and after editing ends).
inline constexpr size_t kFeedbackMin = 30;
inline constexpr size_t kFeedbackMax = 200;
std::optional<Refusal> checkFeedback(const std::optional<std::string>& type, const std::string& text);

}  // namespace account
