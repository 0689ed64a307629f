/*
 * Forwards the request layer's feedback calls to the window's progress overlays and the status-bar
 * network indicator.
 */
#include "screenparts/WindowFeedback.h"

#include "platform/ui/Application.h"
#include "screenparts/Toast.h"

namespace screenparts {

void WindowFeedback::showBusy(const std::string& caption) { showBusyOverlay(caption); }

// Clears every overlay of the window, so a toast showing at that moment goes too.
void WindowFeedback::endBusy() { hideAllOverlays(); }

void WindowFeedback::showToast(const std::string& text) { screenparts::showToast(text); }

void WindowFeedback::setNetworkIndicator(bool on) { ui::Application::shared().setNetworkActivityIndicatorVisible(on); }

}  // namespace screenparts
