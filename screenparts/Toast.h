#pragma once
// Messages to the user that are not dialogs, and the busy overlay of the request layer; both are
// progress overlays on the application window.
#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
}

namespace screenparts {

// A new text-only overlay on the app window: shown without animation, the text in the detail
// label in the 15-point system font, at least 0.5 s on screen, hidden with animation after 1.0 s
// and then removed. Several toasts may show at once. Null when there is no window.
std::shared_ptr<ui::ProgressHUD> showToast(const std::string& text);

// The spinner overlay with `caption`, on the app window without animation. Null when there is no window.
std::shared_ptr<ui::ProgressHUD> showBusyOverlay(const std::string& caption);

// Removes every overlay of the app window at once (busy overlays and toasts).
void hideAllOverlays();

}  // namespace screenparts
