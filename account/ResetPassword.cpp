/*
 * Builds and runs password-reset step 2. Unlike registration, the fields are made with no
 * delegate. The screen becomes their delegate only in viewDidLoad, after the handed-in number is
 * put into the phone field, and a code is then asked for that number at once. The typing rules
 * give the code button to the phone field and the submit button to the second password field.
 * Submit runs checkReset locally, and only when nothing is refused does sendSetPassword post the
 * phone, the first password and the code.
 */
#include "account/ResetPassword.h"

#include "account/AccountForm.h"
#include "logic/core/net/Call.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/SmsCountdown.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"

namespace account {

void ResetPassword::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  // An empty weak pointer, so the fields have no delegate yet. viewDidLoad sets it on all four
  // after filling in the phone number.
  std::weak_ptr<ui::TextFieldDelegate> none;
  auto phone = addField(*root, "phoneNumTextField", {20, 84, w - 40, 40}, "请输入手机号", none);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  auto code = addField(*root, "authTextField", {20, 134, w - 150, 40}, "请输入验证码", none);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  phoneNumTextField_ = phone;
  authTextField_ = code;
  passwordTextField_ = addField(*root, "passwordTextField", {20, 184, w - 40, 40}, "请输入新密码", none);
  againPasswordTextField_ = addField(*root, "againPasswordTextField", {20, 234, w - 40, 40}, "请再次输入新密码", none);
  // The code button is put into the countdown's resting state as soon as it is made.
  screenparts::SmsCountdown::setResting(
      *screenparts::addPart<ui::Button>(*root, AuthCodeButton_, "AuthCodeButton", ui::Rect{w - 120, 134, 100, 40}));
  auto next =
      addSubmitButton(*root, *this, {20, 294, w - 40, 44}, "确定", "nextButtonClick:", &ResetPassword::nextButtonClick);
  nextButton_ = next;
  addButton(*root, *this, nullptr, {20, 350, w - 40, 30}, "联系客服",
            "customerService:", &ResetPassword::customerService)
      ->setTitleColor(ui::Color::darkGrey());
}

void ResetPassword::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("重置密码");
  buildLayout();
  // phoneNumStr_ must be set before the view loads. If it is still empty, the field stays empty
  // and the immediate code request below uses an empty number.
  if (auto phone = phoneNumTextField()) phone->setText(phoneNumStr_);
  if (auto f = passwordTextField()) f->setSecureTextEntry(true);
  if (auto f = againPasswordTextField()) f->setSecureTextEntry(true);
  std::weak_ptr<ui::TextFieldDelegate> delegate = selfAs<ui::TextFieldDelegate>();
  for (const auto& f : {passwordTextField(), phoneNumTextField(), againPasswordTextField(), authTextField()})
    if (f) f->setDelegate(delegate);
  if (auto next = nextButton()) next->setUserInteractionEnabled(false);
  // The code is requested straight away for the number just filled in, without waiting for a
  // press.
  getVerificationCode();
  if (auto code = AuthCodeButton()) askCodeOnPress(*code, *this);
}

bool ResetPassword::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                                  const std::string& replacement) {
  if (replacement == "\n") return true;
  // Only the fields with a rule read the changed text: the first password field may be long.
  const auto changed = [&] { return changedText(field, location, length, replacement); };
  if (&field == phoneNumTextField().get()) return applyPhoneRule(field, changed(), AuthCodeButton().get());
  if (&field == authTextField().get()) return acceptWithin(field, changed(), kCodeLength);
  // Only the second password field carries the submit rule. The first one is checked only at
  // submit, through checkReset.
  if (&field == againPasswordTextField().get())
    return applySubmitRule(field, changed(), nextButton().get(), kPasswordMin, kPasswordMax);
  return true;
}

void ResetPassword::getVerificationCode() {
  // Type "2" with the NonZero success test. Nothing is remembered here: the reset compares against
  // the handed-in phoneNumStr_ instead.
  requestSmsCodeAndCount(selfAs<ResetPassword>(), fieldText(phoneNumTextField()), "2", core::SuccessTest::NonZero);
}

void ResetPassword::getIdentifyingCodeBtnClick() {
  if (auto code = AuthCodeButton()) screenparts::SmsCountdown::start(code, shared_from_this());
}

void ResetPassword::nextButtonClick(ui::Button*) {
  // checkReset receives both the handed-in number and the number now in the field, besides the
  // code and both passwords.
  if (auto refusal = checkReset(phoneNumStr_, fieldText(phoneNumTextField()), fieldText(authTextField()),
                                fieldText(passwordTextField()), fieldText(againPasswordTextField()))) {
    screenparts::showToast(refusalText(*refusal));
    return;
  }
  sendSetPassword();
}

void ResetPassword::sendSetPassword() {
  core::Call(shared_from_this(), "app/Register/back_password",
             Value{{"phone", fieldText(phoneNumTextField())},
                   {"pwd", fieldText(passwordTextField())},
                   {"code", fieldText(authTextField())}})
      .hackerRule(false)
      .onSuccess([this](const Value&) {
        screenparts::showToast("密码找回成功");
        // The success dismisses the navigation controller that holds the reset screens.
        if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
      })
      .onRefused(core::toastMsg)
      .send();
}

void ResetPassword::customerService(ui::Button*) { view()->addSubview(screenparts::GHControl::makeTelPhoneNum()); }

}  // namespace account
