#pragma once
// The progress overlay (busy spinner or text toast) shown over a view, usually the window.
//
// Timing runs on sys::RunLoop::main(): hide(animated, delay) waits `delay`, then at least until
// minShowTime has passed since it was shown, then (animated) fades for fadeDuration before it is
// finished; a finished overlay is removed from its superview when removeFromSuperViewOnHide.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

class ProgressHUD : public View {
 public:
  enum class Mode { Indeterminate, Determinate, AnnularDeterminate, CustomView, Text };
  static constexpr double fadeDuration = 0.3;

  explicit ProgressHUD(const Rect& frame);

  // A new overlay over the view's bounds, added as its top subview and shown.
  static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
  // Hides the top-most overlay of the view; answers whether there was one.
  static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);
  // Hides every overlay of the view at once (minShowTime does not hold them) and removes them.
  static void hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated);
  static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<View>& view);
  static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const std::shared_ptr<View>& view);

  void show(bool animated);
  void hide(bool animated, double afterDelay = 0);

  Mode mode() const { return mode_; }
  void setMode(Mode m) { mode_ = m; }
  const std::string& labelText() const { return labelText_; }
  void setLabelText(const std::string& t) { labelText_ = t; }
  const Font& labelFont() const { return labelFont_; }
  void setLabelFont(const Font& f) { labelFont_ = f; }
  const std::string& detailsLabelText() const { return detailsText_; }
  void setDetailsLabelText(const std::string& t) { detailsText_ = t; }
  const Font& detailsLabelFont() const { return detailsFont_; }
  void setDetailsLabelFont(const Font& f) { detailsFont_ = f; }
  double minShowTime() const { return minShowTime_; }
  void setMinShowTime(double s) { minShowTime_ = s; }
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool r) { removeOnHide_ = r; }
  double margin() const { return margin_; }
  void setMargin(double m) { margin_ = m; }
  double xOffset() const { return xOffset_; }
  void setXOffset(double o) { xOffset_ = o; }
  double yOffset() const { return yOffset_; }
  void setYOffset(double o) { yOffset_ = o; }
  bool dimBackground() const { return dim_; }
  void setDimBackground(bool d) { dim_ = d; }
  double progress() const { return progress_; }
  void setProgress(double p) { progress_ = p; }
  std::shared_ptr<View> customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
  void setCompletionBlock(std::function<void()> f) { completion_ = std::move(f); }

  // Clock times: when shown, and when finished (hidden or removed).
  double shownAt() const { return shownAt_; }
  std::optional<double> finishedAt() const { return finishedAt_; }
  bool isFinished() const { return finishedAt_.has_value(); }
  // Between the start of the fade and its end.
  bool isFading() const { return fading_; }

  // Every overlay shown since the last clear, in order of showing (the texts are read live,
  // since callers set them after showing).
  static const std::vector<std::shared_ptr<ProgressHUD>>& history();
  static void clearHistory();

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder&) const override {}

 private:
  void hideNow(bool animated);
  void finish();
  void cancelPending();
  // Runs `task` on the main loop after `seconds` (aside for a toast); answers its task id.
  uint64_t later(double seconds, std::function<void()> task) const;

  Mode mode_ = Mode::Indeterminate;
  std::string labelText_;
  Font labelFont_ = Font::boldSystemFont(16);
  std::string detailsText_;
  Font detailsFont_ = Font::boldSystemFont(12);
  double minShowTime_ = 0;
  bool removeOnHide_ = false;
  double margin_ = 20;
  double xOffset_ = 0;
  double yOffset_ = 0;
  bool dim_ = false;
  double progress_ = 0;
  std::shared_ptr<View> customView_;
  std::function<void()> completion_;
  double shownAt_ = 0;
  std::optional<double> finishedAt_;
  bool fading_ = false;
  std::vector<uint64_t> pending_;  // run-loop task ids
};

}  // namespace ui
