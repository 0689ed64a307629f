/*
 * Builds and presents a code-entry alert with a cancel button, a confirm button that starts
 * disabled, and one text field. A notification observer, stored on the alert, re-checks the field
 * after each text change. When asked, it trims the text to codeLength, and it enables confirm only
 * at exactly codeLength characters. Confirm ends editing on the presenter's view and hands the
 * presenter and the code to the callback. The handlers capture the presenter, alert and field
 * weakly.
 */
#include "screenparts/CodeDialog.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"

namespace screenparts {

namespace {

// An alert that keeps the observation of its code field.
class CodeAlert : public ui::AlertController {
 public:
  using ui::AlertController::AlertController;
  // Stored on the alert, so the observation's token lives exactly as long as the alert does.
  sys::NotificationCenter::Token fieldObserver;
};

// The confirm button for the field's text, while the dialog is presented.
void codeDidChange(ui::AlertController& alert, ui::TextField& field, const CodeDialog& dialog) {
  // Changes are ignored while the alert is not presented and before its actions exist.
  if (!alert.presentingViewController() || alert.actions().empty()) return;
  // Example: with codeLength 6, a pasted 8-character text is cut to its first 6 characters. At
  // exactly 6 the prefix equals the text.
  if (dialog.keepWithinLength && sys::textLength(field.text()) >= dialog.codeLength)
    field.setText(sys::textPrefix(field.text(), dialog.codeLength));
  // This relies on confirm being the last action added. Example: 5 of 6 characters leaves it
  // disabled.
  alert.actions().back()->setEnabled(sys::textLength(field.text()) == dialog.codeLength);
}

}  // namespace

std::shared_ptr<ui::AlertController> presentCodeDialogTo(
    const std::shared_ptr<ui::ViewController>& presenter, const CodeDialog& dialog,
    std::function<void(ui::ViewController& presenter, const std::string& code)> confirmed) {
  auto alert = std::make_shared<CodeAlert>(dialog.title, dialog.message, ui::AlertControllerStyle::Alert);
  std::weak_ptr<ui::ViewController> weakPresenter = presenter;
  std::weak_ptr<CodeAlert> weakAlert = alert;
  ui::AlertAction::Handler onCancel;
  // Without a cancelled callback, the cancel action gets an empty handler.
  if (dialog.cancelled) onCancel = [cancelled = dialog.cancelled](ui::AlertAction&) { cancelled(); };
  alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel, std::move(onCancel)));
  auto confirm =
      ui::AlertAction::create(dialog.confirmTitle, ui::AlertActionStyle::Default,
                              [weakPresenter, weakAlert, confirmed = std::move(confirmed)](ui::AlertAction&) {
                                auto p = weakPresenter.lock();
                                auto a = weakAlert.lock();
                                if (!p || !a || a->textFields().empty()) return;
                                const std::string code = a->textFields().back()->text();
                                p->view()->endEditing(true);
                                confirmed(*p, code);
                              });
  // Disabled until the field holds exactly codeLength characters.
  confirm->setEnabled(false);
  alert->addAction(confirm);
  alert->addTextField([numberPad = dialog.numberPad](ui::TextField& field) {
    field.setPlaceholder("验证码");
    if (numberPad) field.setKeyboardType(ui::KeyboardType::NumberPad);
  });
  auto field = alert->textFields().back();
  // The raw address is matched against the notification's sender without locking the field.
  const void* fieldId = field.get();
  std::weak_ptr<ui::TextField> weakField = field;
  alert->fieldObserver = sys::NotificationCenter::defaultCenter().addObserver(
      ui::kTextFieldTextDidChangeNotification, [weakAlert, weakField, fieldId, dialog](const sys::Notification& n) {
        // This filters out text-change notifications posted by any other field in the app.
        if (n.object != fieldId) return;
        auto a = weakAlert.lock();
        auto f = weakField.lock();
        if (a && f) codeDidChange(*a, *f, dialog);
      });
  // presenter must not be null; it is dereferenced here.
  presenter->presentViewController(alert, true);
  return alert;
}

}  // namespace screenparts
