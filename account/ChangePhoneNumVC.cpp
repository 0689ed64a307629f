/*
 * Verifies the bound number before it may be changed. The change button asks for a type "5" SMS
 * code for the full number. Any answer except a "Hacker!" refusal then presents a code dialog,
 * whose confirm sends the code to check_sms. A refused check presents the dialog again. An
 * accepted check pushes ChangePhoneAndGetCodeVC with the number and the accepted code.
 */
#include "account/ChangePhoneNumVC.h"

#include "account/AccountForm.h"
#include "account/ChangePhoneAndGetCodeVC.h"
#include "logic/core/net/Call.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/CodeDialog.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"

namespace account {

void ChangePhoneNumVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("修改绑定手机");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  auto tip = addLabel(*root, nullptr, {20, 84, w - 40, 60}, "更换绑定手机后，下次登录请使用新手机号");
  tip->setNumberOfLines(0);
  auto change = addButton(*root, *this, "changePhoneButton", {20, 160, w - 40, 44}, "更换手机号",
                          "changePhoneClick:", &ChangePhoneNumVC::changePhoneClick);
  change->setTitleColor(ui::Color::white());
  change->setBackgroundImage(ui::Image::named("下一步_默认"));
  addButton(*root, *this, nullptr, {20, 220, w - 40, 30}, "联系客服",
            "customerServicePhone:", &ChangePhoneNumVC::customerServicePhone)
      ->setTitleColor(ui::Color::darkGrey());
}

void ChangePhoneNumVC::changePhoneClick(ui::Button*) { sendSMS(); }

void ChangePhoneNumVC::sendSMS() {
  sendShowingEveryAnswer(selfAs<ChangePhoneNumVC>(), "app/Register/send_sms",
                         Value{{"phone", accountNameStr_}, {"type", "5"}},
                         [](ChangePhoneNumVC& s, const Value& answer) {
                           if (isHackerAnswer(answer)) {
                             // The sign-in is gone: no code dialog, the login screen instead.
                             if (auto alert = s.presentedCodeAlert()) alert->dismissViewControllerAnimated(false);
                             core::applyHackerRule(s.shared_from_this());
                             return;
                           }
                           s.showInput();
                         });
}

std::shared_ptr<ui::AlertController> ChangePhoneNumVC::presentedCodeAlert() {
  auto alert = codeAlert_.lock();
  if (!alert) return nullptr;
  // The weak reference can outlive the presentation, so it counts only while the root ancestor
  // still presents that same controller.
  return rootAncestor()->presentedViewController() == alert ? alert : nullptr;
}

void ChangePhoneNumVC::showInput() {
  screenparts::CodeDialog dialog;
  dialog.title = "验证手机号";
  // phoneNumStr_ is set by the caller. When it is empty, the message shows no digits.
  dialog.message = "输入手机尾号" + phoneNumStr_ + "接受到的短信验证码";
  dialog.confirmTitle = "确认";
  dialog.codeLength = kCodeLength;
  dialog.numberPad = true;
  dialog.keepWithinLength = true;
  // Replaces the previous weak reference on each presentation. The dialog passes the typed code to
  // checkSMS_byCodeStr.
  codeAlert_ =
      screenparts::presentCodeDialog(selfAs<ChangePhoneNumVC>(), dialog, &ChangePhoneNumVC::checkSMS_byCodeStr);
}

void ChangePhoneNumVC::checkSMS_byCodeStr(const std::string& code) {
  sendShowingEveryAnswer(selfAs<ChangePhoneNumVC>(), "app/Register/check_sms",
                         Value{{"phone", accountNameStr_}, {"code", code}, {"type", "5"}},
                         [code](ChangePhoneNumVC& s, const Value& answer) {
                           // Any code other than 1, a "Hacker!" refusal included, presents the
                           // dialog again.
                           if (sys::intValue(sys::member(answer, "code")) != 1) {
                             s.showInput();
                             return;
                           }
                           auto next = std::make_shared<ChangePhoneAndGetCodeVC>();
                           next->setAccountNameStr(s.accountNameStr_);
                           next->setAuthStr(code);
                           if (auto nav = s.navigationController()) nav->pushViewController(next, true);
                         });
}

void ChangePhoneNumVC::customerServicePhone(ui::Button*) {
  // Each press adds a new view.
  view()->addSubview(screenparts::GHControl::makeTelPhoneNum());
}

}  // namespace account
