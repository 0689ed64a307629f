#pragma once
// What the account screens share: building their fields and buttons, the typing rules of the
// phone, code and password fields, and the SMS-code request. The checks are in AccountChecks.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logic/account/AccountChecks.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screenparts/Wiring.h"

namespace core {
enum class SuccessTest;
}
namespace ui {
class ViewController;
}

namespace account {

// ---- Layout (what an interface file would hold) ----

std::shared_ptr<ui::TextField> addField(ui::View& root, const char* outlet, const ui::Rect& frame,
                                        const char* placeholder, std::weak_ptr<ui::TextFieldDelegate> delegate);
std::shared_ptr<ui::Label> addLabel(ui::View& root, const char* outlet, const ui::Rect& frame, const std::string& text);

// A button sending `action` ("nextButtonClick:") to screen.*method on touch-up-inside; the
// screen is held weakly.
template <class VC>
std::shared_ptr<ui::Button> addButton(ui::View& root, VC& screen, const char* outlet, const ui::Rect& frame,
                                      const std::string& title, const char* action, void (VC::*method)(ui::Button*)) {
  auto button = std::make_shared<ui::Button>(frame);
  if (outlet) button->setOutletName(outlet);
  button->setTitle(title);
  screenparts::onTap(*button, screen.template selfAs<VC>(), action, method);
  root.addSubview(button);
  return button;
}

// The form's submit button "nextButton": white title on "保存修改_置灰" until its typing rule
// turns it on.
template <class VC>
std::shared_ptr<ui::Button> addSubmitButton(ui::View& root, VC& screen, const ui::Rect& frame, const std::string& title,
                                            const char* action, void (VC::*method)(ui::Button*)) {
  auto button = addButton(root, screen, "nextButton", frame, title, action, method);
  button->setTitleColor(ui::Color::white());
  button->setBackgroundImage(ui::Image::named("保存修改_置灰"));
  return button;
}

// A press of the SMS-code button asks for a code through the screen's getVerificationCode.
template <class VC>
void askCodeOnPress(ui::Button& button, VC& screen) {
  screenparts::setOnButtonPressedHandler(button, screen.template selfAs<VC>(), &VC::getVerificationCode);
}

// ---- Typing rules ----

// The field's text; empty when the field is gone.
std::string fieldText(const std::shared_ptr<ui::TextField>& field);

// The text the field would hold after the change.
std::string changedText(const ui::TextField& field, size_t location, size_t length, const std::string& replacement);
// When `changed` has `limit` or more characters the field is set to its first `limit` (never
// splitting a character) and the change is refused (false); otherwise it is accepted.
bool acceptWithin(ui::TextField& field, const std::string& changed, size_t limit);
// The SMS-code button for the phone field's state: with a whole number it takes touches, white
// title on "下一步_默认"; otherwise it takes none, grey title on "获取验证码". The title is
// "获取验证码" either way.
void setCodeButtonForPhone(ui::Button& button, bool wholeNumber);
// The phone-field rule of the SMS forms: answers whether the change is accepted.
bool applyPhoneRule(ui::TextField& field, const std::string& changed, ui::Button* codeButton);
// The rule of the field that turns the submit button on: on from `activeFrom` characters, and the
// field kept within `limit` (acceptWithin). Answers whether the change is accepted.
bool applySubmitRule(ui::TextField& field, const std::string& changed, ui::Button* submit, size_t activeFrom,
                     size_t limit);
// A submit button that takes touches on "下一步_默认", or none on "保存修改_置灰".
void setSubmitButtonActive(ui::Button& button, bool active);
// Ends editing of each field that edits.
void resignAll(const std::vector<std::shared_ptr<ui::TextField>>& fields);

// ---- SMS codes ----

// Asks "app/Register/send_sms" for a code of `type` to `phone` (network pre-check first, no
// "Hacker!" rule). An answer passing `test` shows "短信发送成功,请注意查收" and runs `sent`; any
// other shows its "msg". Answers false when the pre-check stopped it.
bool requestSmsCode(std::shared_ptr<ui::ViewController> asker, const std::string& phone, const char* type,
                    core::SuccessTest test, std::function<void()> sent);
// The code button's action: a phone that is no mobile number shows why and asks nothing; any
// other is asked for as requestSmsCode does. Answers whether the request went out.
bool requestSmsCodeForPhone(std::shared_ptr<ui::ViewController> asker, const std::string& phone, const char* type,
                            core::SuccessTest test, std::function<void()> sent);
// The same for a form screen: once sent, the screen starts its countdown
// (getIdentifyingCodeBtnClick).
template <class Screen>
bool requestSmsCodeAndCount(const std::shared_ptr<Screen>& screen, const std::string& phone, const char* type,
                            core::SuccessTest test) {
  std::weak_ptr<Screen> weak = screen;
  return requestSmsCodeForPhone(screen, phone, type, test, [weak] {
    if (auto s = weak.lock()) s->getIdentifyingCodeBtnClick();
  });
}

// A refused answer (code other than 1) whose "msg" is "Hacker!": the screen that handles the
// answer itself then applies core::applyHackerRule.
bool isHackerAnswer(const Value& answer);

// Sends `params` to `path` with no success test and no "Hacker!" rule: every answer shows its
// "msg" first, then `handle(screen, answer)` runs while the screen is still there.
void sendShowingEveryAnswerTo(const std::shared_ptr<ui::ViewController>& screen, const std::string& path, Value params,
                              std::function<void(ui::ViewController&, const Value&)> handle);
template <class Screen, class Handle>
void sendShowingEveryAnswer(const std::shared_ptr<Screen>& screen, const std::string& path, Value params,
                            Handle handle) {
  sendShowingEveryAnswerTo(screen, path, std::move(params),
                           [handle = std::move(handle)](ui::ViewController& s, const Value& answer) {
                             handle(static_cast<Screen&>(s), answer);
                           });
}

}  // namespace account
