#include "app/Settle.h"

#include <algorithm>

#include "app/ScreenText.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Window.h"

namespace app {

AppActivity currentActivity(const ui::Window* window) {
  sys::RunLoop& loop = sys::RunLoop::main();
  AppActivity activity;
  const int pages = window ? static_cast<int>(loadingPages(*window).size()) : 0;
  // Pictures are outside work, not calls; a picked picture being decoded is waited for as a call.
  activity.calls = std::max(0, sys::HttpClient::inFlight() - pages - ui::ImageLoader::shared().fetchesInFlight()) +
                   ui::ImagePickerController::decodesInFlight();
  activity.outsideWork = loop.externalWork();
  activity.nextOneShot = loop.nextOneShotDueTime();
  // Work the other queue is about to hand over (a countdown's first tick) is due now.
  if (sys::GlobalQueue::shared().hasWorkDueNow()) activity.nextOneShot = loop.now();
  return activity;
}

void Settle::start(double now, double minimumWait) {
  readyAt_ = now + std::max(0.0, minimumWait);
  deadline_ = readyAt_ + SettleTimes::kCap;
  idleSince_ = -1;
  sawWork_ = false;
}

std::optional<double> Settle::look(double now, const AppActivity& activity) {
  if (activity.calls > 0 || activity.outsideWork > 0) sawWork_ = true;
  if (now < readyAt_) return readyAt_ - now;
  const bool idle = activity.calls == 0 && activity.nextOneShot > now + SettleTimes::kIdleHorizon;
  if (!idle) idleSince_ = -1;
  else if (idleSince_ < 0) idleSince_ = now;
  const bool pictures = activity.outsideWork > activity.calls;
  const double idleFor = idle ? now - idleSince_ : 0;
  if ((idle && idleFor >= (pictures ? SettleTimes::kPictureGrace : SettleTimes::kConfirm)) || now >= deadline_)
    return std::nullopt;
  if (idle || activity.calls > 0) return SettleTimes::kPoll;
  // Look again once the due work has run (a look due then runs after it); never at once, so
  // that the run loop turns and runs what was posted meanwhile.
  return std::clamp(activity.nextOneShot - now, SettleTimes::kPoll, SettleTimes::kIdleHorizon);
}

}  // namespace app
