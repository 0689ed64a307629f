#pragma once
// Presenting the sign-in screen from any screen without knowing it: start-up installs how it is
// presented, and the screens that send a signed-out person there (and the "Hacker!" rule) ask
// for it here.
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace screenparts {

using SignInPresenter = std::function<void(const std::shared_ptr<ui::ViewController>& from)>;
void setSignInPresenter(SignInPresenter presenter);

// Presents the sign-in screen from `from`; only logs when nothing is installed.
void presentSignIn(const std::shared_ptr<ui::ViewController>& from);

}  // namespace screenparts
