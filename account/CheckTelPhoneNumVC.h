#pragma once
// Password reset, step 1: the phone number. The screen is the root of a navigation controller
// that the login screen presents; its back button dismisses that. Next pushes ResetPassword.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace account {

class CheckTelPhoneNumVC : public screenparts::RootVC, public ui::TextFieldDelegate {
 public:
  void viewDidLoad() override;
  void leftNavBtnClick(ui::Button& sender) override;
  void nextButtonClick(ui::Button* sender);
  void nextStepView();
  void customerService(ui::Button* sender);

  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> phoneNumTextfield() const { return phoneNumTextfield_.lock(); }

 private:
  std::weak_ptr<ui::TextField> phoneNumTextfield_;
};

}  // namespace account
