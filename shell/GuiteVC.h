#pragma once
// The guide shown on the first start of a bundle version: two picture pages; dragging the second
// page more than 30 points past its right edge and letting it decelerate opens the login screen.
#include <memory>

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace shell {

class GuiteVC : public ui::ViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kOverdrag = 30;

  void viewDidLoad() override;

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
  // Presents a new login screen over the guide.
  void buttonClicked();

  std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_; }
  void setPageControl(std::shared_ptr<ui::PageControl> p) { pageControl_ = std::move(p); }

 private:
  std::shared_ptr<ui::PageControl> pageControl_;
};

}  // namespace shell
