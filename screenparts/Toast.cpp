/*
 * Puts progress overlays on the application window: text toasts that hide themselves after a
 * delay, and a spinner that stays until hideAllOverlays clears every overlay of the window.
 */
#include "screenparts/Toast.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

namespace screenparts {

std::shared_ptr<ui::ProgressHUD> showToast(const std::string& text) {
  auto window = ui::Application::shared().window();
  if (!window) {
    // Without a window the text still reaches the log.
    sys::log("toast without a window: " + text);
    return nullptr;
  }
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setDetailsLabelText(text);
  hud->setDetailsLabelFont(ui::Font::systemFont(15));
  hud->setMinShowTime(0.5);
  hud->setRemoveFromSuperViewOnHide(true);
  // The delayed hide is scheduled at creation, so the caller may ignore the returned overlay.
  hud->hide(true, 1.0);
  return hud;
}

std::shared_ptr<ui::ProgressHUD> showBusyOverlay(const std::string& caption) {
  auto window = ui::Application::shared().window();
  if (!window) return nullptr;
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Indeterminate);
  hud->setDetailsLabelText(caption);
  hud->setDetailsLabelFont(ui::Font::systemFont(15));
  return hud;
}

void hideAllOverlays() {
  // The window's overlays are not told apart, so toasts still showing are removed with the
  // spinner.
  if (auto window = ui::Application::shared().window()) ui::ProgressHUD::hideAllHUDsForView(window, false);
}

}  // namespace screenparts
