/*
 * Builds the order centre on load. It sets the title and grey page, then fills the four titles.
 * Next come the title strip, then the paged scroll area, then the four child list pages, in that
 * order, because each later step reads what the earlier one made. Title buttons are tagged
 * kTitleTagBase + index. A tap scrolls the area to that index's page, and each scroll callback
 * works back from the offset to highlight a title and slide the marker.
 */
#include "shopping/AllShopViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/AllShopVC.h"
#include "shopping/WaitGetVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "shopping/WaitSendVC.h"

namespace shopping {

namespace {

// The strip sits at y 64, so the pages start at 94.
constexpr double kStripY = 64;
constexpr double kStripHeight = 30;

}  // namespace

void AllShopViewController::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("全部订单");
  view()->setBackgroundColor(screenparts::kPageGrey);
  // Must be filled before the strip and scroll area, which size themselves by its count.
  dataArray_ = {"全部", "待付款", "待发货", "待收货"};
  createHeadView();
  createScrollView();
  addChildViewVC();
}

void AllShopViewController::createHeadView() {
  const double w = ui::Screen::mainBounds().width();
  const double pages = static_cast<double>(dataArray_.size());
  auto strip = screenparts::addPart<ui::View>(*view(), headView_, "headView", ui::Rect(0, kStripY, w, kStripHeight));
  strip->setBackgroundColor(ui::Color::white());
  // The marker is (w−140)/4 wide; with w = 375 that is 58.75.
  auto line = screenparts::addPart<ui::View>(*strip, lineView_, "lineView", ui::Rect(18, 28, (w - 140) / pages, 2));
  line->setBackgroundColor(screenparts::kPagerOrange);

  auto self = selfAs<AllShopViewController>();
  for (size_t i = 0; i < dataArray_.size(); ++i) {
    // Title i is w/4 wide at x = i·w/4; with w = 375, title 2 starts at 187.5.
    auto button = std::make_shared<ui::Button>(ui::Rect(static_cast<double>(i) * w / pages, 0, w / pages, 27),
                                               ui::ButtonType::Custom);
    button->setTag(kTitleTagBase + static_cast<int>(i));
    button->setTitle(dataArray_[i], ui::ControlState::Normal);
    button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    button->setTitleColor(screenparts::kPagerOrange, ui::ControlState::Selected);
    if (auto label = button->titleLabel()) label->setFont(ui::Font::systemFont(13));
    screenparts::onTap(*button, self, "chooseLianZiType:", &AllShopViewController::chooseLianZiType);
    strip->addSubview(button);
    if (i == 0) {
      button->setSelected(true);
      // The marker starts under the first title at x 18.
      line->setFrame(ui::Rect((w / pages) * (button->tag() - kTitleTagBase) + 18, 28, (w - 140) / pages, 2));
    }
  }
}

void AllShopViewController::createScrollView() {
  const ui::Rect bounds = ui::Screen::mainBounds();
  const double w = bounds.width();
  const double h = bounds.height();
  const double top = kStripY + kStripHeight;
  // The height h − 94 + 10 reaches 10 points past the screen's bottom.
  auto scroll = screenparts::addPart<ui::ScrollView>(*view(), allShopScrollView_, "allShopScrollView",
                                                     ui::Rect(0, top, w, h - top + 10));
  scroll->setPagingEnabled(true);
  // Aliasing shared_ptr: it points at this controller as a ScrollViewDelegate while sharing the
  // controller's own ownership.
  scroll->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(shared_from_this(), this));
  // The content is four screen widths wide, one page per title.
  scroll->setContentSize(ui::Size{w * static_cast<double>(dataArray_.size()), scroll->frame().height()});
}

void AllShopViewController::addChildViewVC() {
  auto scroll = allShopScrollView();
  // If the scroll view is gone, no pages are added.
  if (!scroll) return;
  const double w = ui::Screen::mainBounds().width();
  const double height = scroll->frame().height();
  allShopVC_ = std::make_shared<AllShopVC>();
  allWaitePayVC_ = std::make_shared<WaitPayFirstViewController>();
  waitSendVC_ = std::make_shared<WaitSendVC>();
  allWaiteGetVC_ = std::make_shared<WaitGetVC>();
  // This order must match dataArray_, because page i is placed at x = i·w, where title i scrolls
  // to.
  const std::shared_ptr<ui::ViewController> pages[] = {allShopVC_, allWaitePayVC_, waitSendVC_, allWaiteGetVC_};
  for (size_t i = 0; i < std::size(pages); ++i) {
    addChildViewController(pages[i]);
    auto pageView = pages[i]->view();
    pageView->setFrame(ui::Rect(static_cast<double>(i) * w, 0, w, height));
    scroll->addSubview(pageView);
  }
}

void AllShopViewController::chooseLianZiType(ui::Control& sender) {
  // Turns the tag back into an index; tags outside 0..3 are ignored.
  const int k = sender.tag() - kTitleTagBase;
  if (k < 0 || k >= static_cast<int>(dataArray_.size())) return;
  if (auto scroll = allShopScrollView()) {
    scroll->setContentOffset(ui::Point{k * ui::Screen::mainBounds().width(), 0}, true);
  }
}

void AllShopViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double w = ui::Screen::mainBounds().width();
  const double pages = static_cast<double>(dataArray_.size());
  const double x = scrollView.contentOffset().x;
  // Truncation switches the highlight only when a page fully arrives. With w = 375, x = 374 gives
  // 1000.997 → 1000, the first title. A bounce to x = −10 gives 999, so no title matches and all
  // are deselected.
  const int n = static_cast<int>(x / w + kTitleTagBase);
  auto strip = headView();
  if (!strip) return;
  for (const auto& sub : strip->subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sub);
    if (!button) continue;
    if (button->tag() == n) {
      button->setSelected(true);
      button->setTitleColor(screenparts::kSelectedBlue, ui::ControlState::Normal);
    } else {
      button->setSelected(false);
      button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    }
  }
  // At x = 375 the marker goes to 93.75 + 18, the same spot the first-title formula gives for
  // index 1.
  if (auto line = lineView()) line->setFrame(ui::Rect(x / pages + 18, 28, (w - 140) / pages, 2));
}

}  // namespace shopping
