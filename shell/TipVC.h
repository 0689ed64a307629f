#pragma once
// A dialog in three forms: a message with two buttons, a message with one button, and a
// trade-password prompt showing an amount and taking at most six digits. TipViewController is
// the older copy with fewer features. Showing and closing the dialog, and what its buttons do,
// are left to whoever uses it.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace shell {

class TipDialog : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  using Callback = std::function<void(const std::string& text)>;

  void viewDidLoad() override;

  void showTipWithTitle(const std::string& title, const std::string& content, const std::string& cancelTitle,
                        const std::string& confirmTitle);
  void showTipWithTitle(const std::string& title, const std::string& content, const std::string& buttonTitle);
  // `textField` is not used.
  void showTipWithTitle(const std::string& title, const std::string& money, const std::string& content,
                        const std::string& textField, const std::string& cancelTitle, const std::string& confirmTitle,
                        Callback callback);

  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override;
  // A touch on the dialog's view.
  void touchesBegan();
  void animationView();
  void isResignFirstResponder();

  unsigned tipType() const { return tipType_; }
  std::shared_ptr<ui::View> tipBGView() const { return tipBGView_.lock(); }
  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<ui::Button> cancelButton() const { return cancelButton_.lock(); }
  std::shared_ptr<ui::Button> confirmButton() const { return confirmButton_.lock(); }
  std::shared_ptr<ui::View> orangeView() const { return orangeView_.lock(); }
  const std::shared_ptr<ui::View>& grayView() const { return grayView_; }
  const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
  const std::shared_ptr<ui::TextField>& textTradeField() const { return textTradeField_; }
  const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }

 protected:
  // The older copy: plainer buttons, content measured without a font, no trade-password form.
  explicit TipDialog(bool older) : older_(older) {}

 private:
  void showMessage(const std::string& title, const std::string& content);
  void movePanel(double y);

  const bool older_;
  Callback currentCallback_;
  unsigned tipType_ = 0;
  std::shared_ptr<ui::TextField> textTradeField_;
  std::weak_ptr<ui::View> orangeView_;
  std::shared_ptr<ui::Label> moneyLabel_;
  std::weak_ptr<ui::View> tipBGView_;
  std::weak_ptr<ui::Label> titleLabel_, contentLabel_;
  std::weak_ptr<ui::Button> cancelButton_, confirmButton_;
  std::shared_ptr<ui::Button> cancelBtn_;
  std::string strTextField_;
  std::shared_ptr<ui::View> grayView_;
  sys::NotificationCenter::Token resignObserver_;
};

class TipVC : public TipDialog {
 public:
  TipVC() : TipDialog(false) {}
};

class TipViewController : public TipDialog {
 public:
  TipViewController() : TipDialog(true) {}
};

}  // namespace shell
