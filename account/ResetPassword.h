/*
 * The number comes from outside through setPhoneNumStr. viewDidLoad shows it in the phone field
 * and requests a code for it at once, and checkReset compares it with the field at submit.
 */
#pragma once
// Password reset, step 2: the SMS code (asked for at once) and the new password twice, sent to
// "app/Register/back_password". A successful reset dismisses the whole reset stack.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace account {

class ResetPassword : public screenparts::RootVC, public ui::TextFieldDelegate {
 public:
  // The code is six characters here, against four at registration.
  static constexpr size_t kCodeLength = 6;

  const std::string& phoneNumStr() const { return phoneNumStr_; }
  // Call this before the view loads, because viewDidLoad reads the value once.
  void setPhoneNumStr(const std::string& s) { phoneNumStr_ = s; }

  void viewDidLoad() override;
  void getVerificationCode();
  void getIdentifyingCodeBtnClick();
  void nextButtonClick(ui::Button* sender);
  void sendSetPassword();
  void customerService(ui::Button* sender);

  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> phoneNumTextField() const { return phoneNumTextField_.lock(); }
  std::shared_ptr<ui::TextField> authTextField() const { return authTextField_.lock(); }
  std::shared_ptr<ui::TextField> passwordTextField() const { return passwordTextField_.lock(); }
  std::shared_ptr<ui::TextField> againPasswordTextField() const { return againPasswordTextField_.lock(); }
  std::shared_ptr<ui::Button> AuthCodeButton() const { return AuthCodeButton_.lock(); }
  std::shared_ptr<ui::Button> nextButton() const { return nextButton_.lock(); }

 private:
  void buildLayout();

  // The number handed in by the previous screen. Editing the phone field does not change it.
  std::string phoneNumStr_;
  std::weak_ptr<ui::TextField> phoneNumTextField_;
  std::weak_ptr<ui::TextField> authTextField_;
  std::weak_ptr<ui::TextField> passwordTextField_;
  std::weak_ptr<ui::TextField> againPasswordTextField_;
  std::weak_ptr<ui::Button> AuthCodeButton_;
  std::weak_ptr<ui::Button> nextButton_;
};

}  // namespace account
