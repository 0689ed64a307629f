/*
 * Implements a busy or toast overlay. Every shown HUD is recorded in a process-wide history.
 * Hiding passes through hide (optional delay), hideNow (minimum show time and fade) and finish.
 * Each deferred step is scheduled on the main run loop, and its id is kept in pending_ so a new
 * show or a forced hide can cancel it. finish alone hides the view, optionally removes it from its
 * superview, and runs the completion once. Deferred tasks hold the HUD weakly, so a HUD released
 * in the meantime skips them.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Outline.h"

namespace ui {

namespace {
std::vector<std::shared_ptr<ProgressHUD>>& historyList() {
  // Holds strong references, so every shown HUD stays alive until clearHistory.
  static std::vector<std::shared_ptr<ProgressHUD>> h;
  return h;
}
}  // namespace

ProgressHUD::ProgressHUD(const Rect& frame) : View(frame) {}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
  // A null view gives an empty-frame HUD that is shown but attached nowhere.
  auto hud = std::make_shared<ProgressHUD>(view ? view->bounds() : Rect{});
  if (view) view->addSubview(hud);
  hud->show(animated);
  return hud;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<View>& view, bool animated) {
  auto hud = HUDForView(view);
  if (!hud) return false;
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(animated);
  return true;
}

void ProgressHUD::hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated) {
  // An already finished HUD is just removed. An animated hide goes through hideNow unless the HUD
  // is already fading; otherwise the HUD finishes at once without waiting for the minimum show
  // time.
  for (auto& hud : allHUDsForView(view)) {
    hud->cancelPending();
    hud->setRemoveFromSuperViewOnHide(true);
    if (hud->isFinished()) {
      hud->removeFromSuperview();
    } else if (animated) {
      if (!hud->fading_) hud->hideNow(true);
    } else {
      hud->finish();
    }
  }
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<View>& view) {
  auto all = allHUDsForView(view);
  // The last HUD among the subviews, the one added most recently.
  return all.empty() ? nullptr : all.back();
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const std::shared_ptr<View>& view) {
  std::vector<std::shared_ptr<ProgressHUD>> out;
  if (!view) return out;
  for (auto& s : view->subviews())
    if (auto h = std::dynamic_pointer_cast<ProgressHUD>(s)) out.push_back(h);
  return out;
}

void ProgressHUD::show(bool) {
  // Resets the show time and finished state and cancels pending hides, so showing a HUD that is
  // hiding keeps it up. A HUD is appended to the history unless it is already last there.
  cancelPending();
  shownAt_ = sys::RunLoop::main().now();
  finishedAt_.reset();
  fading_ = false;
  setHidden(false);
  setAlpha(1);
  auto& h = historyList();
  auto self = std::static_pointer_cast<ProgressHUD>(shared_from_this());
  if (h.empty() || h.back() != self) h.push_back(self);
}

uint64_t ProgressHUD::later(double seconds, std::function<void()> task) const {
  // A toast's fading changes nothing a waiting person needs; a busy indicator's does.
  auto& loop = sys::RunLoop::main();
  return mode_ == Mode::Text ? loop.postDelayedAside(seconds, std::move(task))
                             : loop.postDelayed(seconds, std::move(task));
}

void ProgressHUD::hide(bool animated, double afterDelay) {
  if (afterDelay > 0) {
    std::weak_ptr<ProgressHUD> weak = std::static_pointer_cast<ProgressHUD>(shared_from_this());
    pending_.push_back(later(afterDelay, [weak, animated] {
      if (auto h = weak.lock()) h->hideNow(animated);
    }));
    return;
  }
  hideNow(animated);
}

void ProgressHUD::hideNow(bool animated) {
  if (isFinished() || fading_) return;
  auto& loop = sys::RunLoop::main();
  std::weak_ptr<ProgressHUD> weak = std::static_pointer_cast<ProgressHUD>(shared_from_this());
  double shownFor = loop.now() - shownAt_;
  // E.g., with minShowTime_ 0.5 after 0.2 seconds shown, hideNow runs again in 0.3 seconds.
  if (minShowTime_ > shownFor) {
    pending_.push_back(later(minShowTime_ - shownFor, [weak, animated] {
      if (auto h = weak.lock()) h->hideNow(animated);
    }));
    return;
  }
  if (animated) {
    // fading_ makes further hideNow calls return at once until finish runs after fadeDuration.
    fading_ = true;
    pending_.push_back(later(fadeDuration, [weak] {
      if (auto h = weak.lock()) h->finish();
    }));
    return;
  }
  finish();
}

void ProgressHUD::finish() {
  if (isFinished()) return;
  // keep holds the HUD alive through its removal from the superview and the completion call. The
  // completion is moved out and cleared before it runs, so it runs only once even if it shows or
  // hides the HUD again.
  auto keep = shared_from_this();
  cancelPending();
  fading_ = false;
  finishedAt_ = sys::RunLoop::main().now();
  setAlpha(0);
  setHidden(true);
  if (removeOnHide_) removeFromSuperview();
  if (completion_) {
    auto done = std::move(completion_);
    completion_ = nullptr;
    done();
  }
}

void ProgressHUD::cancelPending() {
  for (auto id : pending_) sys::RunLoop::main().cancel(id);
  pending_.clear();
}

const std::vector<std::shared_ptr<ProgressHUD>>& ProgressHUD::history() { return historyList(); }

void ProgressHUD::clearHistory() { historyList().clear(); }

void ProgressHUD::describeOutline(OutlineItem& item) const {
  item.kind = mode_ == Mode::Text ? "Toast" : "Busy";
  item.skip = false;
  if (!labelText_.empty()) item.texts.push_back(labelText_);
  if (!detailsText_.empty()) item.texts.push_back(detailsText_);
  if (fading_) item.states.push_back("fading");
}

}  // namespace ui
