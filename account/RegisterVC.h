#pragma once
// Registration, step 1: the mobile number, an SMS code and the login password. The back end
// checks the code, then the shop form (RegisterShopMessageVC) is pushed. The screen is the root
// of a navigation controller that the login screen presents; its back button dismisses that.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace account {

class RegisterVC : public screenparts::RootVC, public ui::TextFieldDelegate {
 public:
  void viewDidLoad() override;
  // Dismisses the whole registration.
  void leftNavBtnClick(ui::Button& sender) override;

  // The SMS-code button's debounced callback.
  void getVerificationCode();
  // The 60-second countdown on the code button.
  void getIdentifyingCodeBtnClick();
  void nextButtonClick(ui::Button* sender);
  void customerService(ui::Button* sender);
  void takeKeyBoard();

  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> phoneTextField() const { return phoneTextField_.lock(); }
  std::shared_ptr<ui::TextField> verificationCodeTextField() const { return verificationCodeTextField_.lock(); }
  std::shared_ptr<ui::TextField> passwordTextField() const { return passwordTextField_.lock(); }
  std::shared_ptr<ui::Button> AuthCodeButton() const { return AuthCodeButton_.lock(); }
  std::shared_ptr<ui::Button> nextButton() const { return nextButton_.lock(); }
  // The number of the last code request; none before the first.
  const std::optional<std::string>& statcPhoneNum() const { return statcPhoneNum_; }

  static constexpr size_t kCodeLength = 4;

 private:
  void buildLayout();

  std::weak_ptr<ui::TextField> phoneTextField_;
  std::weak_ptr<ui::TextField> verificationCodeTextField_;
  std::weak_ptr<ui::TextField> passwordTextField_;
  std::weak_ptr<ui::Button> AuthCodeButton_;
  std::weak_ptr<ui::Button> nextButton_;
  std::optional<std::string> statcPhoneNum_;
};

}  // namespace account
