#pragma once
// The order centre: a strip of four titles over a horizontally paged area holding the four order
// lists side by side (all, awaiting payment, awaiting shipment, awaiting receipt). A tap on a
// title scrolls to its page; scrolling moves the marker and the selected title along.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "screenparts/RootVC.h"

namespace shopping {

class AllShopVC;
class WaitPayFirstViewController;
class WaitSendVC;
class WaitGetVC;

class AllShopViewController : public screenparts::RootVC, public ui::ScrollViewDelegate {
 public:
  static constexpr int kTitleTagBase = 1000;

  void viewDidLoad() override;

  void chooseLianZiType(ui::Control& sender);
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void createHeadView();
  void createScrollView();
  void addChildViewVC();

  const std::vector<std::string>& dataArray() const { return dataArray_; }
  std::shared_ptr<ui::View> headView() const { return headView_.lock(); }
  std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }
  std::shared_ptr<ui::ScrollView> allShopScrollView() const { return allShopScrollView_.lock(); }
  std::shared_ptr<AllShopVC> allShopVC() const { return allShopVC_; }
  std::shared_ptr<WaitPayFirstViewController> allWaitePayVC() const { return allWaitePayVC_; }
  std::shared_ptr<WaitSendVC> waitSendVC() const { return waitSendVC_; }
  std::shared_ptr<WaitGetVC> allWaiteGetVC() const { return allWaiteGetVC_; }

 private:
  std::vector<std::string> dataArray_;
  std::weak_ptr<ui::View> headView_;
  std::weak_ptr<ui::View> lineView_;
  std::weak_ptr<ui::ScrollView> allShopScrollView_;
  std::shared_ptr<AllShopVC> allShopVC_;
  std::shared_ptr<WaitPayFirstViewController> allWaitePayVC_;
  std::shared_ptr<WaitSendVC> waitSendVC_;
  std::shared_ptr<WaitGetVC> allWaiteGetVC_;
};

}  // namespace shopping
