/*
 * Builds and runs registration step 1. The layout puts three fields, the code button, the next
 * button and the customer-service button on the root view and keeps only weak references to them.
 * Each keystroke goes through shouldChangeCharactersInRange, which gives the code button to the
 * phone rule and the next button to the password's length rule. A press on the code button ends in
 * getVerificationCode, which records the number it asked for. nextButtonClick checks the form
 * locally against that number, then asks the back end to check the code, and only then pushes the
 * shop form with the phone and password.
 */
#include "account/RegisterVC.h"

#include "account/AccountForm.h"
#include "account/RegisterShopMessageVC.h"
#include "logic/core/net/Call.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/SmsCountdown.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"

namespace account {

void RegisterVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  // The screen is every field's delegate. It is passed as a weak pointer, so the fields do not own
  // it.
  std::weak_ptr<ui::TextFieldDelegate> delegate = selfAs<ui::TextFieldDelegate>();
  auto phone = addField(*root, "phoneTextField", {20, 84, w - 40, 40}, "请输入手机号", delegate);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  // The code field is 110 points narrower than the full-width fields (w - 150 against w - 40).
  // This leaves room for the 100-point code button at x = w - 120. With w = 375, the field spans
  // 20 to 245 and the button spans 255 to 355.
  auto code = addField(*root, "verificationCodeTextField", {20, 134, w - 150, 40}, "请输入验证码", delegate);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  auto password = addField(*root, "passwordTextField", {20, 184, w - 40, 40}, "请设置6-12位登录密码", delegate);
  phoneTextField_ = phone;
  verificationCodeTextField_ = code;
  passwordTextField_ = password;

  auto authCode =
      screenparts::addPart<ui::Button>(*root, AuthCodeButton_, "AuthCodeButton", ui::Rect{w - 120, 134, 100, 40});
  setCodeButtonForPhone(*authCode, false);

  auto next =
      addSubmitButton(*root, *this, {20, 244, w - 40, 44}, "下一步", "nextButtonClick:", &RegisterVC::nextButtonClick);
  nextButton_ = next;
  auto service = addButton(*root, *this, nullptr, {20, 300, w - 40, 30}, "联系客服",
                           "customerService:", &RegisterVC::customerService);
  service->setTitleColor(ui::Color::darkGrey());
}

void RegisterVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("新用户注册");
  buildLayout();
  // Both buttons start unresponsive. The typing rules, which are handed these buttons, decide when
  // they respond.
  if (auto next = nextButton()) next->setUserInteractionEnabled(false);
  if (auto code = AuthCodeButton()) code->setUserInteractionEnabled(false);
  if (auto password = passwordTextField()) password->setSecureTextEntry(true);
  if (auto code = AuthCodeButton()) askCodeOnPress(*code, *this);
}

void RegisterVC::leftNavBtnClick(ui::Button&) {
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

bool RegisterVC::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                               const std::string& replacement) {
  // A lone newline (the return key) always passes without running any rule.
  if (replacement == "\n") return true;
  const std::string changed = changedText(field, location, length, replacement);
  // Fields are matched by address against the locked weak references. A field that is gone locks
  // to null and matches nothing, so the edit falls through to being accepted.
  if (&field == phoneTextField().get()) return applyPhoneRule(field, changed, AuthCodeButton().get());
  if (&field == verificationCodeTextField().get()) return acceptWithin(field, changed, kCodeLength);
  if (&field == passwordTextField().get())
    return applySubmitRule(field, changed, nextButton().get(), kPasswordMin, kPasswordMax);
  return true;
}

void RegisterVC::getVerificationCode() {
  // statcPhoneNum_ changes only when requestSmsCodeAndCount returns true. At submit it is compared
  // with whatever the phone field holds then.
  const std::string phone = fieldText(phoneTextField());
  // The number is remembered whatever the answer will be.
  if (requestSmsCodeAndCount(selfAs<RegisterVC>(), phone, "1", core::SuccessTest::Standard)) statcPhoneNum_ = phone;
}

void RegisterVC::getIdentifyingCodeBtnClick() {
  if (auto code = AuthCodeButton()) screenparts::SmsCountdown::start(code, shared_from_this());
}

void RegisterVC::takeKeyBoard() { resignAll({phoneTextField(), passwordTextField(), verificationCodeTextField()}); }

void RegisterVC::nextButtonClick(ui::Button*) {
  takeKeyBoard();
  // The flag is written on every press, before the local check, so it is set even when the step is
  // refused.
  sys::UserDefaults::standard().setObject("isNewPhone", "0");
  const std::string phone = fieldText(phoneTextField());
  // The local check gets the typed number, the last requested number (an empty optional if no code
  // was asked for) and the code. A refusal shows its text and nothing is sent.
  if (auto refusal = checkRegisterStep(phone, statcPhoneNum_, fieldText(verificationCodeTextField()))) {
    screenparts::showToast(refusalText(*refusal));
    return;
  }
  // This uses the same type "1" as the SMS request in getVerificationCode.
  core::Call(shared_from_this(), "app/Register/check_sms",
             Value{{"phone", phone}, {"type", "1"}, {"code", fieldText(verificationCodeTextField())}})
      .hackerRule(false)
      .onSuccess([this](const Value&) {
        screenparts::showToast("验证成功");
        auto shop = std::make_shared<RegisterShopMessageVC>();
        // The fields are read again when the answer arrives, so anything edited while the call was
        // in flight is what the shop form receives.
        shop->setPhoneNumStr(fieldText(phoneTextField()));
        shop->setPasswordStr(fieldText(passwordTextField()));
        if (auto nav = navigationController()) nav->pushViewController(shop, true);
      })
      .onRefused(core::toastMsg)
      .send();
}

// A new customer-service view is added over the root view on every press.
void RegisterVC::customerService(ui::Button*) { view()->addSubview(screenparts::GHControl::makeTelPhoneNum()); }

}  // namespace account
