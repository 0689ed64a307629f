/*
 * Helpers shared by the account screens. Builders add a configured field or label to a view.
 * Typing rules decide whether an edit is accepted and update the linked button as a side effect.
 * Network helpers send SMS-code and show-every-answer requests. Every length rule ends in
 * acceptWithin, which refuses an over-long change and writes the shortened text itself. The
 * request helpers build a core::Call chain and hand answers back through callbacks.
 */
#include "account/AccountForm.h"

#include "logic/core/net/Call.h"
#include "platform/foundation/Text.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"

namespace account {

std::shared_ptr<ui::TextField> addField(ui::View& root, const char* outlet, const ui::Rect& frame,
                                        const char* placeholder, std::weak_ptr<ui::TextFieldDelegate> delegate) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setOutletName(outlet);
  field->setPlaceholder(placeholder);
  field->setFont(ui::Font::systemFont(15));
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setDelegate(std::move(delegate));
  root.addSubview(field);
  return field;
}

std::shared_ptr<ui::Label> addLabel(ui::View& root, const char* outlet, const ui::Rect& frame,
                                    const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  // A null outlet is allowed, as for the static tip text of the phone-change screen.
  if (outlet) label->setOutletName(outlet);
  label->setText(text);
  label->setFont(ui::Font::systemFont(15));
  root.addSubview(label);
  return label;
}

// A null field reads as empty text, so callers can pass the lock() results of their weakly held
// fields straight in.
std::string fieldText(const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : std::string(); }

std::string changedText(const ui::TextField& field, size_t location, size_t length, const std::string& replacement) {
  return sys::replaceRange(field.text(), location, length, replacement);
}

bool acceptWithin(ui::TextField& field, const std::string& changed, size_t limit) {
  // Example with limit 11: a change to 10 characters is accepted. A change to 11, or to 12 from a
  // paste, sets the field to the first 11 and is refused. The field already holds the shortened
  // text, so the change must not be applied again.
  if (sys::textLength(changed) < limit) return true;
  field.setText(sys::textPrefix(changed, limit));
  return false;
}

void setCodeButtonForPhone(ui::Button& button, bool wholeNumber) {
  button.setUserInteractionEnabled(wholeNumber);
  button.setTitle("获取验证码");
  if (wholeNumber) {
    button.setTitleColor(ui::Color::white());
    button.setBackgroundImage(ui::Image::named("下一步_默认"));
  } else {
    button.setTitleColor(screenparts::kPlaceholderText);
    button.setBackgroundImage(ui::Image::named("获取验证码"));
  }
}

bool applyPhoneRule(ui::TextField& field, const std::string& changed, ui::Button* codeButton) {
  // Wholeness is measured before shortening, so a pasted number that is too long still turns the
  // button on.
  const bool whole = sys::textLength(changed) >= kPhoneLength;
  if (codeButton) setCodeButtonForPhone(*codeButton, whole);
  return acceptWithin(field, changed, kPhoneLength);
}

bool applySubmitRule(ui::TextField& field, const std::string& changed, ui::Button* submit, size_t activeFrom,
                     size_t limit) {
  // activeFrom and limit may differ. With both at 4, the fourth digit turns the button on and is
  // kept by acceptWithin's setText, and a fifth is refused.
  if (submit) setSubmitButtonActive(*submit, sys::textLength(changed) >= activeFrom);
  return acceptWithin(field, changed, limit);
}

void setSubmitButtonActive(ui::Button& button, bool active) {
  button.setUserInteractionEnabled(active);
  button.setBackgroundImage(ui::Image::named(active ? "下一步_默认" : "保存修改_置灰"));
}

void resignAll(const std::vector<std::shared_ptr<ui::TextField>>& fields) {
  // Null fields and fields that are not editing are skipped.
  for (const auto& field : fields)
    if (field && field->isFirstResponder()) field->resignFirstResponder();
}

bool requestSmsCode(std::shared_ptr<ui::ViewController> asker, const std::string& phone, const char* type,
                    core::SuccessTest test, std::function<void()> sent) {
  return core::Call(std::move(asker), "app/Register/send_sms", Value{{"phone", phone}, {"type", type}})
      .test(test)
      .hackerRule(false)
      .onSuccess([sent = std::move(sent)](const Value&) {
        screenparts::showToast("短信发送成功,请注意查收");
        if (sent) sent();
      })
      .onRefused(core::toastMsg)
      .send();
}

bool requestSmsCodeForPhone(std::shared_ptr<ui::ViewController> asker, const std::string& phone, const char* type,
                            core::SuccessTest test, std::function<void()> sent) {
  // An invalid number is stopped here with the PhoneInvalid text. Nothing is sent, so the
  // countdown in `sent` never starts.
  if (!screenparts::GHControl::lengalPhoneNumber(phone)) {
    screenparts::showToast(refusalText(Refusal::PhoneInvalid));
    return false;
  }
  return requestSmsCode(std::move(asker), phone, type, test, std::move(sent));
}

bool isHackerAnswer(const Value& answer) {
  // Both conditions must hold. Code 1 with msg "Hacker!" does not count, and neither does a
  // refusal with any other msg.
  return sys::intValue(sys::member(answer, "code")) != 1 && sys::member(answer, "msg") == "Hacker!";
}

void sendShowingEveryAnswerTo(const std::shared_ptr<ui::ViewController>& screen, const std::string& path, Value params,
                              std::function<void(ui::ViewController&, const Value&)> handle) {
  // With SuccessTest::None every answer reaches onSuccess, so refusals are handled inside `handle`
  // as well.
  core::Call(screen, path, std::move(params))
      .test(core::SuccessTest::None)
      .hackerRule(false)
      .onSuccess([screen, handle = std::move(handle)](const Value& answer) {
        core::toastMsg(answer);
        handle(*screen, answer);
      })
      .send();
}

}  // namespace account
