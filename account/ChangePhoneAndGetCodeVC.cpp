/*
 * Collects the new phone number and its SMS code, then submits them along with the old number and
 * code handed over by the previous step. The phone field's rule switches the code button. A press
 * on it asks for a type "6" code and, once sent, starts the countdown on that button. The code
 * field's rule turns the next button on at kCodeLength digits. The next button posts both pairs
 * and pushes the success screen.
 */
#include "account/ChangePhoneAndGetCodeVC.h"

#include "account/AccountForm.h"
#include "account/ChangePhoneSuccessVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/SmsCountdown.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"

namespace account {

void ChangePhoneAndGetCodeVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("修改绑定手机");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  std::weak_ptr<ui::TextFieldDelegate> delegate = selfAs<ui::TextFieldDelegate>();
  auto phone = addField(*root, "phoneNumTextField", {20, 84, w - 40, 40}, "请输入新手机号", delegate);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  auto code = addField(*root, "authTextField", {20, 134, w - 150, 40}, "请输入验证码", delegate);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  phoneNumTextField_ = phone;
  authTextField_ = code;
  auto authCode =
      screenparts::addPart<ui::Button>(*root, AuthCodeButton_, "AuthCodeButton", ui::Rect{w - 120, 134, 100, 40});
  // Starts in its inactive look until the phone field holds a whole number.
  setCodeButtonForPhone(*authCode, false);
  auto next = addSubmitButton(*root, *this, {20, 194, w - 40, 44}, "确认修改",
                              "nestBtnClick:", &ChangePhoneAndGetCodeVC::nestBtnClick);
  nextButton_ = next;
  // The background takes the keyboard away.
  addButton(*root, *this, "backgroundButton", {0, 250, w, 200}, "", "takeKeyBoard",
            &ChangePhoneAndGetCodeVC::takeKeyBoardClick);

  // Takes no touches until the code field's rule calls setSubmitButtonActive.
  next->setUserInteractionEnabled(false);
  askCodeOnPress(*authCode, *this);
}

bool ChangePhoneAndGetCodeVC::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                                            const std::string& replacement) {
  // A return-key press passes before any length rule can count it as a character.
  if (replacement == "\n") return true;
  const std::string changed = changedText(field, location, length, replacement);
  if (&field == phoneNumTextField().get()) return applyPhoneRule(field, changed, AuthCodeButton().get());
  if (&field == authTextField().get())
    return applySubmitRule(field, changed, nextButton().get(), kCodeLength, kCodeLength);
  return true;
}

void ChangePhoneAndGetCodeVC::getVerificationCode() {
  requestSmsCodeAndCount(selfAs<ChangePhoneAndGetCodeVC>(), fieldText(phoneNumTextField()), "6",
                         core::SuccessTest::Standard);
}

void ChangePhoneAndGetCodeVC::getIdentifyingCodeBtnClick() {
  // Reached from the sent callback of requestSmsCodeAndCount. No countdown starts if the button is
  // gone.
  if (auto code = AuthCodeButton()) screenparts::SmsCountdown::start(code, shared_from_this());
}

void ChangePhoneAndGetCodeVC::takeKeyBoard() { resignAll({phoneNumTextField(), authTextField()}); }

void ChangePhoneAndGetCodeVC::nestBtnClick(ui::Button*) {
  core::Call(shared_from_this(), "app/User/edit_bind_phone",
             Value{{"user_id", core::SaveInfo::shareSaveInfo().userIdText()},
                   {"phone", accountNameStr_},
                   {"code", authStr_},
                   {"new_phone", fieldText(phoneNumTextField())},
                   {"new_code", fieldText(authTextField())}})
      .onSuccess([this](const Value&) {
        screenparts::showToast("修改绑定手机成功");
        if (auto nav = navigationController()) nav->pushViewController(std::make_shared<ChangePhoneSuccessVC>(), true);
      })
      .onRefused(core::toastMsg)
      .send();
}

}  // namespace account
