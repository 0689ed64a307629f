#pragma once
// Dialogs: the alert controller (alert and action-sheet styles, presented like any controller)
// and the older delegate-style alert view and action sheet, shown on the key window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

enum class AlertControllerStyle { ActionSheet, Alert };
enum class AlertActionStyle { Default, Cancel, Destructive };

class AlertAction {
 public:
  using Handler = std::function<void(AlertAction&)>;
  AlertAction(const std::string& title, AlertActionStyle style, Handler handler)
      : title_(title), style_(style), handler_(std::move(handler)) {}
  static std::shared_ptr<AlertAction> create(const std::string& title, AlertActionStyle style, Handler handler = {}) {
    return std::make_shared<AlertAction>(title, style, std::move(handler));
  }

  const std::string& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  const Handler& handler() const { return handler_; }

 private:
  std::string title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
};

class AlertController : public ViewController {
 public:
  // An empty title or message means none.
  AlertController(const std::string& title, const std::string& message, AlertControllerStyle style);
  static std::shared_ptr<AlertController> create(const std::string& title, const std::string& message,
                                                 AlertControllerStyle style) {
    return std::make_shared<AlertController>(title, message, style);
  }

  AlertControllerStyle preferredStyle() const { return style_; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  // The title is the controller's title.

  void addAction(const std::shared_ptr<AlertAction>& action);
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
  std::shared_ptr<AlertAction> preferredAction() const { return preferred_; }
  void setPreferredAction(std::shared_ptr<AlertAction> a) { preferred_ = std::move(a); }
  // Alert style only; the handler configures the new field (placeholder, keyboard, ...).
  void addTextField(const std::function<void(TextField&)>& configure = {});
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }

  // A person taps the action: nothing when it is disabled or not this alert's; otherwise the
  // alert is dismissed and then the handler runs. Answers whether it ran.
  bool tapAction(const std::shared_ptr<AlertAction>& action);
  // By title (first match).
  bool tapAction(const std::string& title);

  void loadView() override;

 private:
  std::string message_;
  AlertControllerStyle style_;
  std::vector<std::shared_ptr<AlertAction>> actions_;
  std::shared_ptr<AlertAction> preferred_;
  std::vector<std::shared_ptr<TextField>> fields_;
};

// The view of a presented alert controller (a dialog in outlines).
class AlertControllerView : public View {
 public:
  explicit AlertControllerView(AlertController& controller);
  AlertController* controller() const { return controller_; }
  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  AlertController* controller_;
};

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, int /*index*/) {}
  virtual void willDismissWithButtonIndex(AlertView&, int /*index*/) {}
  virtual void didDismissWithButtonIndex(AlertView&, int /*index*/) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// Button indexes: the cancel button (when given) is 0, the other buttons follow in order.
class AlertView : public View {
 public:
  AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> delegate,
            const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int cancelButtonIndex() const { return cancelIndex_; }
  int firstOtherButtonIndex() const;
  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle s);
  std::shared_ptr<TextField> textFieldAtIndex(int index) const;

  // Adds itself on top of the application's key window.
  void show();
  bool isVisible() const { return superview() != nullptr; }
  // From code: willDismiss, removal, didDismiss (no click call).
  void dismissWithClickedButtonIndex(int index, bool animated);
  // A person taps button `index`: clickedButtonAtIndex, then the dismissal. Answers whether the
  // index was a button of a visible alert.
  bool tapButton(int index);

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  AlertViewStyle style_ = AlertViewStyle::Default;
  std::vector<std::shared_ptr<TextField>> fields_;
};

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, int /*index*/) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
  virtual void didDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
};

// Button indexes: the destructive button (when given) is 0, then the other buttons, then the
// cancel button last.
class ActionSheet : public View {
 public:
  ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
              const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
              const std::vector<std::string>& otherButtonTitles);

  const std::string& title() const { return title_; }
  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int cancelButtonIndex() const { return cancelIndex_; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  int firstOtherButtonIndex() const { return firstOther_; }

  // Shows on the key window (the view only says where it was asked from).
  void showInView(const std::shared_ptr<View>& view);
  bool isVisible() const { return superview() != nullptr; }
  void dismissWithClickedButtonIndex(int index, bool animated);
  bool tapButton(int index);

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  std::string title_;
  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  int destructiveIndex_ = -1;
  int firstOther_ = -1;
};

}  // namespace ui
