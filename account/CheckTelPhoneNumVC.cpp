/*
 * The first screen of the password reset: it takes the registered phone number and hands it to
 * ResetPassword. Typing is capped at kPhoneLength. The next button checks the number locally
 * before pushing. The back button dismisses the navigation controller instead of popping.
 */
#include "account/CheckTelPhoneNumVC.h"

#include "account/AccountForm.h"
#include "account/ResetPassword.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"

namespace account {

void CheckTelPhoneNumVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("验证手机号");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  auto phone = addField(*root, "phoneNumTextfield", {20, 84, w - 40, 40}, "请输入注册时的手机号",
                        selfAs<ui::TextFieldDelegate>());
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  phoneNumTextfield_ = phone;
  auto next = addButton(*root, *this, "nextButton", {20, 144, w - 40, 44}, "下一步",
                        "nextButtonClick:", &CheckTelPhoneNumVC::nextButtonClick);
  next->setTitleColor(ui::Color::white());
  next->setBackgroundImage(ui::Image::named("下一步_默认"));
  addButton(*root, *this, nullptr, {20, 200, w - 40, 30}, "联系客服",
            "customerService:", &CheckTelPhoneNumVC::customerService)
      ->setTitleColor(ui::Color::darkGrey());
}

void CheckTelPhoneNumVC::leftNavBtnClick(ui::Button&) {
  // Dismisses rather than pops, which closes the whole stack that holds this screen.
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

bool CheckTelPhoneNumVC::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                                       const std::string& replacement) {
  if (replacement == "\n") return true;
  // No button is tied to this field; it is only capped. A longer paste is cut to its first
  // kPhoneLength characters.
  return acceptWithin(field, changedText(field, location, length, replacement), kPhoneLength);
}

void CheckTelPhoneNumVC::nextButtonClick(ui::Button*) {
  auto phone = phoneNumTextfield();
  // A missing field counts as invalid: the toast shows and nothing is pushed.
  if (!phone || !screenparts::GHControl::lengalPhoneNumber(phone->text())) {
    screenparts::showToast(refusalText(Refusal::PhoneInvalid));
    return;
  }
  nextStepView();
}

void CheckTelPhoneNumVC::nextStepView() {
  auto reset = std::make_shared<ResetPassword>();
  // Passes the field text as it stands, which nextButtonClick has just checked.
  if (auto phone = phoneNumTextfield()) reset->setPhoneNumStr(phone->text());
  if (auto nav = navigationController()) nav->pushViewController(reset, true);
}

void CheckTelPhoneNumVC::customerService(ui::Button*) { view()->addSubview(screenparts::GHControl::makeTelPhoneNum()); }

}  // namespace account
