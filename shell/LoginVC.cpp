/*
 * Builds the login screen in code, then wires its buttons, its text-field limits and a background
 * tap that ends editing. The SMS button sends a code request, and a successful answer starts its
 * countdown. Login first ends editing and validates the three fields, then posts them. A
 * successful answer is stored through SaveInfo before the tab shell is presented. On short screens
 * the view slides up while a field is edited and slides back when editing ends through
 * takeTheKeyboard.
 */
#include "shell/LoginVC.h"

#include "account/CheckTelPhoneNumVC.h"
#include "account/RegisterVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/LoginChecks.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/CodeDialog.h"
#include "screenparts/SmsCountdown.h"
#include "screenparts/Toast.h"
#include "screenparts/Wiring.h"
#include "shell/MainTabBar.h"

namespace shell {

bool LoginVC::isShortScreen() const { return ui::Screen::mainBounds().height() <= kShortScreenHeight; }

void LoginVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  auto self = selfAs<LoginVC>();
  // The fields get a weak delegate, and the controller keeps only weak pointers to its controls,
  // so the view hierarchy is what owns them.
  std::weak_ptr<ui::TextFieldDelegate> delegate = selfAs<ui::TextFieldDelegate>();

  auto makeField = [&](const char* outlet, double y, double width, const char* placeholder) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{30, y, width, 40});
    field->setOutletName(outlet);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(15));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setDelegate(delegate);
    root->addSubview(field);
    return field;
  };
  auto phone = makeField("userNameTextField", 150, w - 60, "请输入手机号");
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  auto password = makeField("passwordTextField", 200, w - 60, "请输入密码");
  password->setSecureTextEntry(true);
  // The code field is 110 points narrower, which leaves room for the SMS button beside it: with w
  // = 375 the field spans 30 to 235 and the button spans 245 to 345.
  auto code = makeField("messageCodeTextField", 250, w - 170, "请输入验证码");
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  userNameTextField_ = phone;
  passwordTextField_ = password;
  messageCodeTextField_ = code;

  auto sms = std::make_shared<ui::Button>(ui::Rect{w - 130, 250, 100, 40});
  sms->setOutletName("sendMessageBtn");
  root->addSubview(sms);
  sendMessageBtn_ = sms;

  // Each button gets its tap wired both by action name and by member pointer, then is added to the
  // root view.
  auto makeButton = [&](const char* outlet, const ui::Rect& frame, const char* title, const char* action,
                        void (LoginVC::*method)(ui::Button*)) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setOutletName(outlet);
    button->setTitle(title);
    screenparts::onTap(*button, self, action, method);
    root->addSubview(button);
    return button;
  };
  auto login = makeButton("loginBtn", {30, 310, w - 60, 44}, "登录", "login:", &LoginVC::login);
  login->setBackgroundImage(ui::Image::named("下一步_默认"));
  login->setTitleColor(ui::Color::white());
  loginBtn_ = login;
  auto reg = makeButton("phoneRegisteredBtn", {30, 370, 100, 30}, "手机注册",
                        "phoneRegisteredClick:", &LoginVC::phoneRegisteredClick);
  reg->setTitleColor(ui::Color::darkGrey());
  auto forgot = makeButton("forgotPasswordBtn", {w - 130, 370, 100, 30}, "忘记密码",
                           "forgotPasswordClick:", &LoginVC::forgotPasswordClick);
  forgot->setTitleColor(ui::Color::darkGrey());
}

void LoginVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  buildLayout();
  // This runs on every load of a login screen, before the stored sign-in is considered.
  sys::UserDefaults::standard().setObject("mySignal", "1");
  // The screen start-up installs sets not_loginOut, so only that screen keeps the current sign-in.
  if (!not_loginOut_) core::SaveInfo::shareSaveInfo().logout();

  if (auto sms = sendMessageBtn()) {
    // sendSMS is attached as the button's handler, not as a plain tap action.
    screenparts::setOnButtonPressedHandler(*sms, selfAs<LoginVC>(), &LoginVC::sendSMS);
    sms->setEnabled(true);
  }
  if (auto login = loginBtn()) login->setEnabled(true);
  sendMessageButionStateSuccess();

  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  screenparts::onGesture(*tap, selfAs<LoginVC>(), "takeTheKeyboard", &LoginVC::takeTheKeyboard);
  view()->addGestureRecognizer(tap);
}

// Only the three known fields are limited. An edit that would reach the limit is applied here, cut
// to the limit, and false is returned so it is not applied a second time. For example, pasting 15
// digits into the empty phone field leaves its first 11.
bool LoginVC::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                            const std::string& replacement) {
  size_t limit = 0;
  if (&field == userNameTextField().get()) limit = kPhoneLimit;
  else if (&field == passwordTextField().get()) limit = kPasswordLimit;
  else if (&field == messageCodeTextField().get()) limit = kCodeLimit;
  if (limit == 0) return true;
  std::string changed = sys::replaceRange(field.text(), location, length, replacement);
  // With the limit of 11, typing the tenth digit passes through unchanged, while the eleventh goes
  // through the truncating branch.
  if (sys::textLength(changed) < limit) return true;
  field.setText(sys::textPrefix(changed, limit));
  return false;
}

void LoginVC::textFieldDidBeginEditing(ui::TextField&) {
  if (!isShortScreen()) return;
  auto v = view();
  ui::Rect screen = ui::Screen::mainBounds();
  // The view moves up by kKeyboardShift over 0.3 s. Return only resigns the field, so only
  // takeTheKeyboard moves it back to y = 0.
  ui::animate(0.3, [v, screen] { v->setFrame({0, -kKeyboardShift, screen.width(), screen.height()}); });
}

bool LoginVC::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

void LoginVC::takeTheKeyboard() {
  for (const auto& field : {userNameTextField(), passwordTextField(), messageCodeTextField()})
    if (field && field->isFirstResponder()) field->resignFirstResponder();
  if (!isShortScreen()) return;
  auto v = view();
  ui::Rect screen = ui::Screen::mainBounds();
  ui::animate(0.3, [v, screen] { v->setFrame({0, 0, screen.width(), screen.height()}); });
}

void LoginVC::sendMessageButionStateSuccess() {
  if (auto sms = sendMessageBtn()) screenparts::SmsCountdown::setResting(*sms);
}

void LoginVC::getIdentifyingCodeBtnClick() {
  if (auto sms = sendMessageBtn()) screenparts::SmsCountdown::start(sms, shared_from_this());
}

void LoginVC::sendSMS() {
  // A field that is no longer alive reads as an empty string, which the shared checks then refuse.
  std::string phone = userNameTextField() ? userNameTextField()->text() : "";
  if (auto refusal = core::checkLoginPhone(phone)) {
    screenparts::showToast(core::loginRefusalText(*refusal));
    return;
  }
  // The countdown starts only when the server answers with success; a refusal shows the answer's
  // message as a toast.
  core::Call(shared_from_this(), "app/Register/send_sms", Value{{"phone", phone}, {"type", "9"}})
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([this](const Value&) { getIdentifyingCodeBtnClick(); })
      .onRefused(core::toastMsg)
      .send();
}

void LoginVC::login(ui::Button*) {
  // Ends editing first, so a view shifted for the keyboard is moved back before any toast appears.
  takeTheKeyboard();
  std::string phone = userNameTextField() ? userNameTextField()->text() : "";
  std::string password = passwordTextField() ? passwordTextField()->text() : "";
  std::string code = messageCodeTextField() ? messageCodeTextField()->text() : "";
  if (auto refusal = core::checkLogin(phone, password, code)) {
    screenparts::showToast(core::loginRefusalText(*refusal));
    return;
  }
  login_httpAndCode(code);
}

// The code arrives as an argument while the phone and password are read again from the fields.
// This lets the code dialog in showInput reuse the same request.
void LoginVC::login_httpAndCode(const std::string& code) {
  std::string phone = userNameTextField() ? userNameTextField()->text() : "";
  std::string password = passwordTextField() ? passwordTextField()->text() : "";
  core::Call(shared_from_this(), "app/Register/login", Value{{"phone", phone}, {"pwd", password}, {"code", code}})
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([this, password](const Value& answer) {
        // A sign-in that cannot be stored counts as refused; the answer's own text may be the
        // success text, so ours is shown whatever the cause.
        if (!core::SaveInfo::shareSaveInfo().storeAnsweredSignIn(sys::member(answer, "data"))) {
          screenparts::showToast(core::kLoginNotStoredText);
          return;
        }
        screenparts::showToast("登录成功");
        // The password is saved only after the sign-in has been stored.
        core::SaveInfo::shareSaveInfo().setPassWord(password);
        presentViewController(std::make_shared<MainTabBar>(), true);
      })
      .onRefused(core::toastMsg)
      .send();
}

void LoginVC::phoneRegisteredClick(ui::Button*) {
  sys::log("手机注册");
  presentViewController(ui::NavigationController::create(std::make_shared<account::RegisterVC>()), true);
}

void LoginVC::forgotPasswordClick(ui::Button*) {
  presentViewController(ui::NavigationController::create(std::make_shared<account::CheckTelPhoneNumVC>()), true);
}

void LoginVC::showInput() {
  screenparts::CodeDialog dialog;
  dialog.message = "验证码已发送请查收";
  dialog.confirmTitle = "确定";
  dialog.codeLength = core::kLoginCodeLength;
  dialog.cancelled = [] { sys::log("取消"); };
  // The dialog's confirm action calls login_httpAndCode with the entered code.
  screenparts::presentCodeDialog(selfAs<LoginVC>(), dialog, &LoginVC::login_httpAndCode);
}

}  // namespace shell
