/*
 * Builds the password-change form and checks it before sending. Typing in the confirm field
 * switches the submit button on or off, and every field is capped at kPasswordMax. Submitting runs
 * checkPasswordChange over all three texts, then either shows the refusal or sends the request.
 * The answer handler pops to the root on a success by the text test, or applies the hacker rule on
 * a "Hacker!" refusal. sendShowingEveryAnswer has already shown each answer's msg.
 */
#include "account/ChangePasswordVC.h"

#include "account/AccountForm.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/Toast.h"

namespace account {

void ChangePasswordVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("修改密码");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  // Converted once, then shared by all three fields.
  std::weak_ptr<ui::TextFieldDelegate> delegate = selfAs<ui::TextFieldDelegate>();
  // The three fields are secure entries and have this screen as delegate.
  auto old = addField(*root, "oldPasswordTextField", {20, 84, w - 40, 40}, "请输入当前密码", delegate);
  auto fresh = addField(*root, "newsPasswordTexyField", {20, 134, w - 40, 40}, "请输入6-12位新密码", delegate);
  auto again = addField(*root, "againTextField", {20, 184, w - 40, 40}, "请再次输入新密码", delegate);
  for (const auto& f : {old, fresh, again}) f->setSecureTextEntry(true);
  oldPasswordTextField_ = old;
  newsPasswordTexyField_ = fresh;
  againTextField_ = again;
  auto submit = addButton(*root, *this, "submitBtn", {20, 244, w - 40, 44}, "确认修改",
                          "keepChangePassword:", &ChangePasswordVC::keepChangePassword);
  submit->setTitleColor(ui::Color::white());
  submit->setBackgroundImage(ui::Image::named("下一步_默认"));
  // Starts disabled. Only the confirm field's typing rule enables it.
  submit->setEnabled(false);
  submitBtn_ = submit;
}

bool ChangePasswordVC::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

bool ChangePasswordVC::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                                     const std::string& replacement) {
  const std::string changed = changedText(field, location, length, replacement);
  // Only the third field drives the button, so edits to the first two never change its state.
  if (&field == againTextField().get())
    if (auto submit = submitBtn()) submit->setEnabled(sys::textLength(changed) >= kPasswordMin);
  // Every field is capped the same way, the current password included.
  return acceptWithin(field, changed, kPasswordMax);
}

void ChangePasswordVC::keepChangePassword(ui::Button*) { finishNextSetUp(); }

void ChangePasswordVC::finishNextSetUp() {
  auto refusal = checkPasswordChange(fieldText(oldPasswordTextField()), fieldText(newsPasswordTexyField()),
                                     fieldText(againTextField()));
  if (!refusal) {
    sendRequestData();
    return;
  }
  screenparts::showToast(refusalText(*refusal));
  // For this refusal the two new-password fields are cleared and the current password is kept. Any
  // other refusal leaves all fields as typed.
  if (*refusal == Refusal::NewEqualsCurrent) {
    if (auto f = againTextField()) f->setText("");
    if (auto f = newsPasswordTexyField()) f->setText("");
  }
}

void ChangePasswordVC::sendRequestData() {
  auto& info = core::SaveInfo::shareSaveInfo();
  sendShowingEveryAnswer(selfAs<ChangePasswordVC>(), "app/User/edit_pwd",
                         Value{{"phone", sys::textValue(info.loginName())},
                               {"pwd", fieldText(oldPasswordTextField())},
                               {"token", sys::textValue(info.token())},
                               {"new_pwd", fieldText(newsPasswordTexyField())}},
                         [](ChangePasswordVC& s, const Value& answer) {
                           // The text test is applied here, after the request was sent with no
                           // test.
                           if (core::passesSuccessTest(answer, core::SuccessTest::Text)) {
                             if (auto nav = s.navigationController()) nav->popToRootViewControllerAnimated(true);
                           } else if (isHackerAnswer(answer)) {
                             core::applyHackerRule(s.shared_from_this());
                           }
                         });
}

}  // namespace account
