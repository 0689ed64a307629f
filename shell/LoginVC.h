#pragma once
// The login screen: mobile number, password and SMS code. After a successful login it stores the
// sign-in and presents a new tab shell over itself. It also opens registration and the password
// reset. A login screen clears the stored sign-in when its view loads, except the one start-up
// installs (not_loginOut).
#include <memory>
#include <string>

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace shell {

class LoginVC : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  // Field limits (UTF-16 units).
  static constexpr size_t kPhoneLimit = 11;
  static constexpr size_t kPasswordLimit = 12;
  static constexpr size_t kCodeLimit = 4;
  // Screens at most this high move the view up while a field is edited.
  static constexpr double kShortScreenHeight = 568;
  static constexpr double kKeyboardShift = 130;

  void viewDidLoad() override;

  // The SMS button's debounced callback: checks the phone and asks for a login code.
  void sendSMS();
  // Starts the 60-second countdown on the SMS button.
  void getIdentifyingCodeBtnClick();
  // The SMS button's resting state.
  void sendMessageButionStateSuccess();
  // The login button: checks the inputs in order, then login_httpAndCode.
  void login(ui::Button* sender);
  void login_httpAndCode(const std::string& code);
  // Ends editing (background tap and first step of login) and moves a shifted view back.
  void takeTheKeyboard();
  void phoneRegisteredClick(ui::Button* sender);
  void forgotPasswordClick(ui::Button* sender);
  // A code-entry dialog nothing opens: "确定" is enabled exactly when the field holds 4 characters.
  void showInput();

  // Text-field delegate.
  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;

  std::shared_ptr<ui::TextField> userNameTextField() const { return userNameTextField_.lock(); }
  std::shared_ptr<ui::TextField> passwordTextField() const { return passwordTextField_.lock(); }
  std::shared_ptr<ui::TextField> messageCodeTextField() const { return messageCodeTextField_.lock(); }
  std::shared_ptr<ui::Button> sendMessageBtn() const { return sendMessageBtn_.lock(); }
  std::shared_ptr<ui::Button> loginBtn() const { return loginBtn_.lock(); }
  bool not_loginOut() const { return not_loginOut_; }
  void setNot_loginOut(bool keep) { not_loginOut_ = keep; }

 private:
  // The layout that an interface file would hold: outlets, texts and actions.
  void buildLayout();
  bool isShortScreen() const;

  std::weak_ptr<ui::TextField> userNameTextField_;
  std::weak_ptr<ui::TextField> passwordTextField_;
  std::weak_ptr<ui::TextField> messageCodeTextField_;
  std::weak_ptr<ui::Button> sendMessageBtn_;
  std::weak_ptr<ui::Button> loginBtn_;
  bool not_loginOut_ = false;
};

}  // namespace shell
