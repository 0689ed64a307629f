#pragma once
// The user-centre tab: the signed-in account's avatar, shop name and masked phone (asked anew on
// every appearance), and the shortcuts to the settings, favourites, footprints, the order lists,
// the order centre, the receiving address and the account page.
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace account {

class MineVC : public ui::ViewController {
 public:
  MineVC() = default;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Asks "app/user/my_account" for the account.
  void sendRequestData();
  void rightBarButtonClick();

  // Shortcuts of the layout; the sender is ignored.
  void collectionViewClick(ui::Control& sender);
  void footprintClick(ui::Control& sender);
  void parymentClick(ui::Control& sender);
  void sendCargoClick(ui::Control& sender);
  void getCargoClick(ui::Control& sender);
  void lookAllOrderClick(ui::Control& sender);
  void ManagementAccountClick(ui::Control& sender);
  void topViewClick(ui::Control& sender);

  std::shared_ptr<ui::ImageView> headImageView() const { return headImageView_.lock(); }
  std::shared_ptr<ui::Label> phoneNumLabel() const { return phoneNumLabel_.lock(); }
  std::shared_ptr<ui::Label> shopName() const { return shopName_.lock(); }
  std::shared_ptr<ui::ImageView> mineImageView() const { return mineImageView_.lock(); }
  std::shared_ptr<ui::BarButtonItem> rightBarButton() const { return rightBarButton_; }
  // The masked and the full phone number of the last answer.
  const std::string& iphoneMut() const { return iphoneMut_; }
  const std::string& phoneNum() const { return phoneNum_; }

 private:
  void buildLayout();
  void applyAccount(const Value& data);
  void push(std::shared_ptr<ui::ViewController> screen);

  std::weak_ptr<ui::ImageView> headImageView_;
  std::weak_ptr<ui::Label> phoneNumLabel_;
  std::weak_ptr<ui::Label> shopName_;
  std::weak_ptr<ui::ImageView> mineImageView_;
  std::shared_ptr<ui::BarButtonItem> rightBarButton_;
  std::string iphoneMut_;
  std::string phoneNum_;
};

}  // namespace account
