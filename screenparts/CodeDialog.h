#pragma once
// The dialog that asks for an SMS code: a code field, "取消" and a confirm button that takes
// touches only while the field holds a whole code. The dialog watches its own field for as long
// as it lives.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class AlertController;
class ViewController;
}  // namespace ui

namespace screenparts {

struct CodeDialog {
  std::string title;  // "" for none
  std::string message;
  std::string confirmTitle;
  size_t codeLength = 4;
  bool numberPad = false;           // the field's keyboard: digits only
  bool keepWithinLength = false;    // a longer text is cut to codeLength
  std::function<void()> cancelled;  // runs on "取消" besides the dialog closing
};

// Presents the dialog from `presenter`. The confirm button, once the presenter is still there,
// ends its editing and hands it the code. Answers the dialog.
std::shared_ptr<ui::AlertController> presentCodeDialogTo(
    const std::shared_ptr<ui::ViewController>& presenter, const CodeDialog& dialog,
    std::function<void(ui::ViewController& presenter, const std::string& code)> confirmed);

// The same, handing the code to the presenter's member.
template <class Screen, class Owner>
std::shared_ptr<ui::AlertController> presentCodeDialog(const std::shared_ptr<Screen>& presenter,
                                                       const CodeDialog& dialog,
                                                       void (Owner::*member)(const std::string&)) {
  return presentCodeDialogTo(presenter, dialog, [member](ui::ViewController& s, const std::string& code) {
    (static_cast<Screen&>(s).*member)(code);
  });
}

}  // namespace screenparts
