/*
 * Declares the second step of the phone change. Two strings carry the previous step's results into
 * it. Its views are held weakly and fetched again through lock() accessors, which give null once a
 * view is gone.
 */
#pragma once
// The change of the bound phone, step 2: the new number and its SMS code, sent with the current
// number's accepted code to "app/User/edit_bind_phone"; a success pushes ChangePhoneSuccessVC.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace account {

class ChangePhoneAndGetCodeVC : public screenparts::RootVC, public ui::TextFieldDelegate {
 public:
  // Serves as both the code field's maximum and the length that turns the next button on.
  static constexpr size_t kCodeLength = 4;

  const std::string& accountNameStr() const { return accountNameStr_; }
  // Set before the push and read only when the next button posts.
  void setAccountNameStr(const std::string& s) { accountNameStr_ = s; }
  const std::string& authStr() const { return authStr_; }
  void setAuthStr(const std::string& s) { authStr_ = s; }

  void viewDidLoad() override;
  void getVerificationCode();
  void getIdentifyingCodeBtnClick();
  void takeKeyBoard();
  void nestBtnClick(ui::Button* sender);

  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> phoneNumTextField() const { return phoneNumTextField_.lock(); }
  std::shared_ptr<ui::TextField> authTextField() const { return authTextField_.lock(); }
  std::shared_ptr<ui::Button> AuthCodeButton() const { return AuthCodeButton_.lock(); }
  std::shared_ptr<ui::Button> nextButton() const { return nextButton_.lock(); }

 private:
  // Adapter that gives the background button the ui::Button* signature that addButton needs.
  void takeKeyBoardClick(ui::Button*) { takeKeyBoard(); }

  std::string accountNameStr_;
  std::string authStr_;
  // Weak, so each accessor below may return null, and callers check for it.
  std::weak_ptr<ui::TextField> phoneNumTextField_;
  std::weak_ptr<ui::TextField> authTextField_;
  std::weak_ptr<ui::Button> AuthCodeButton_;
  std::weak_ptr<ui::Button> nextButton_;
};

}  // namespace account
