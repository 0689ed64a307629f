#pragma once
// The password change: the current password and the new one twice, sent to "app/User/edit_pwd";
// a success returns to the root of the stack (the user centre). The stored sign-in is unchanged.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace account {

class ChangePasswordVC : public screenparts::RootVC, public ui::TextFieldDelegate {
 public:
  void viewDidLoad() override;
  void keepChangePassword(ui::Button* sender);
  void finishNextSetUp();
  void sendRequestData();

  bool textFieldShouldReturn(ui::TextField& field) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> oldPasswordTextField() const { return oldPasswordTextField_.lock(); }
  std::shared_ptr<ui::TextField> newsPasswordTexyField() const { return newsPasswordTexyField_.lock(); }
  std::shared_ptr<ui::TextField> againTextField() const { return againTextField_.lock(); }
  std::shared_ptr<ui::Button> submitBtn() const { return submitBtn_.lock(); }

 private:
  std::weak_ptr<ui::TextField> oldPasswordTextField_;
  std::weak_ptr<ui::TextField> newsPasswordTexyField_;
  std::weak_ptr<ui::TextField> againTextField_;
  std::weak_ptr<ui::Button> submitBtn_;
};

}  // namespace account
