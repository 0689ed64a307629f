#pragma once
// The request layer's feedback on the app window: the busy overlay and toasts as progress
// overlays, the indicator in the status bar. Start-up installs it.
#include "logic/core/net/RequestFeedback.h"

namespace screenparts {

class WindowFeedback : public core::RequestFeedback {
 public:
  void showBusy(const std::string& caption) override;
  void endBusy() override;
  void showToast(const std::string& text) override;
  void setNetworkIndicator(bool on) override;
};

}  // namespace screenparts
