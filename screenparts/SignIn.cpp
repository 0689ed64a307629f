/*
 * Keeps one process-wide sign-in presenter and calls it on request; setting it again replaces the
 * earlier one.
 */
#include "screenparts/SignIn.h"

#include "platform/foundation/Log.h"

namespace screenparts {

namespace {

SignInPresenter& installedPresenter() {
  // Built on first use, so installing it at start-up does not depend on static initialisation
  // order.
  static SignInPresenter installed;
  return installed;
}

}  // namespace

void setSignInPresenter(SignInPresenter presenter) { installedPresenter() = std::move(presenter); }

void presentSignIn(const std::shared_ptr<ui::ViewController>& from) {
  if (auto& present = installedPresenter()) {
    present(from);
  } else {
    sys::log("no sign-in screen installed");
  }
}

}  // namespace screenparts
