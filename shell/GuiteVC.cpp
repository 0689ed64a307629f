/*
 * Builds the first-start guide: a horizontally paged scroll view holding two inset pictures, with
 * a page control laid over the bottom of the view. The controller is the scroll view's delegate,
 * so the deceleration callbacks keep the page control in step. They also present the login screen
 * when the second page is pulled far enough past its end.
 */
#include "shell/GuiteVC.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shell/LoginVC.h"

namespace shell {

void GuiteVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const ui::Rect screen = ui::Screen::mainBounds();
  const double w = screen.width();
  const double h = screen.height();

  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, w, h});
  scroll->setOutletName("guideScrollView");
  scroll->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(selfAs<GuiteVC>()));
  scroll->setBackgroundColor(ui::Color::white());
  view()->addSubview(scroll);

  for (int i = 1; i <= 2; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "index%i", i);
    // Page i's picture starts at (i - 1) * w + 20, inset 20 points on each side of its page; with
    // w = 375 the second picture starts at x = 395.
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{(i - 1) * w + 20, 20, w - 40, h - 100});
    picture->setImage(ui::Image::named(name));
    scroll->addSubview(picture);
  }
  scroll->setContentSize({2 * w, 0});
  scroll->setPagingEnabled(true);

  pageControl_ = std::make_shared<ui::PageControl>(ui::Rect{(w - 120) / 2, h - 40, 120, 0});
  pageControl_->setOutletName("pageControl");
  pageControl_->setNumberOfPages(2);
  pageControl_->setPageIndicatorTintColor(ui::Color::grey());
  pageControl_->setCurrentPageIndicatorTintColor(ui::Color::orange());
  pageControl_->setCurrentPage(0);
  view()->addSubview(pageControl_);
}

void GuiteVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (pageControl_)
    pageControl_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / ui::Screen::mainBounds().width()));
}

void GuiteVC::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  // The resting offset of the last page equals one frame width, so this fires only on an overdrag
  // beyond it; with w = 375 the offset must exceed 405.
  if (scrollView.contentOffset().x > scrollView.frame().width() + kOverdrag) buttonClicked();
}

void GuiteVC::buttonClicked() {
  sys::log("进来了");
  presentViewController(std::make_shared<LoginVC>(), true);
}

}  // namespace shell
