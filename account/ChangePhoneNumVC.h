#pragma once
// The change of the bound phone, step 1: an SMS code to the current number, typed into a code
// dialog and checked by the back end; then ChangePhoneAndGetCodeVC takes the new number.
#include <memory>
#include <string>

#include "screenparts/RootVC.h"

namespace ui {
class AlertController;
}  // namespace ui

namespace account {

class ChangePhoneNumVC : public screenparts::RootVC {
 public:
  static constexpr size_t kCodeLength = 4;

  // The last four digits of the current number (the dialog's message).
  const std::string& phoneNumStr() const { return phoneNumStr_; }
  void setPhoneNumStr(const std::string& s) { phoneNumStr_ = s; }
  // The full current number.
  const std::string& accountNameStr() const { return accountNameStr_; }
  void setAccountNameStr(const std::string& s) { accountNameStr_ = s; }

  void viewDidLoad() override;
  void changePhoneClick(ui::Button* sender);
  void sendSMS();
  // Presents the code dialog (a new one each time, its field empty and "确认" disabled).
  void showInput();
  void checkSMS_byCodeStr(const std::string& code);
  void customerServicePhone(ui::Button* sender);

  // The code dialog while it is presented; null otherwise.
  std::shared_ptr<ui::AlertController> presentedCodeAlert();

 private:
  std::string phoneNumStr_;
  std::string accountNameStr_;
  std::weak_ptr<ui::AlertController> codeAlert_;
};

}  // namespace account
