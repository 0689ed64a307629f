#pragma once
// What the request layer shows around a call: the busy overlay, toasts and the network activity
// indicator. The request layer knows no window; the app installs the feedback that draws on its
// window at start-up, and tests install one that records. Until one is installed nothing shows.
#include <memory>
#include <string>

namespace core {

class RequestFeedback {
 public:
  virtual ~RequestFeedback() = default;
  // A call starts: the busy overlay with `caption`.
  virtual void showBusy(const std::string& caption) = 0;
  // A call ended: every overlay goes at once, busy overlays and toasts still showing.
  virtual void endBusy() = 0;
  virtual void showToast(const std::string& text) = 0;
  virtual void setNetworkIndicator(bool on) = 0;
};

// Replaces the installed feedback; null installs the silent one.
void setRequestFeedback(std::shared_ptr<RequestFeedback> feedback);
RequestFeedback& requestFeedback();

}  // namespace core
