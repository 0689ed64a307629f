/*
 * Builds the user-centre tab and refreshes it from "app/user/my_account" on every appearance.
 * viewWillAppear sends the request and meanwhile loads the stored avatar address. applyAccount
 * then fills in the shop name, keeps the full and the masked phone in phoneNum_ and iphoneMut_,
 * and reloads the avatar when the answer carries a usable address. buildLayout wires every
 * shortcut to a click method that builds the target screen and pushes it through push(), which
 * hides the tab bar on that screen. The header opens the account page and hands it the labels'
 * texts, both forms of the phone and the avatar image shown.
 */
#include "account/MineVC.h"

#include "account/MineAccountVC.h"
#include "account/SettingVC.h"
#include "catalogue/CollectVC.h"
#include "catalogue/MyfootprintVC.h"
#include "logic/account/PhoneMask.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/AllShopViewController.h"
#include "shopping/DetailAddressVC.h"
#include "shopping/WaitGetVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "shopping/WaitSendVC.h"

namespace account {

namespace {

using MineAction = void (MineVC::*)(ui::Control&);

}  // namespace

void MineVC::viewDidLoad() {
  // The base is ui::ViewController itself, since this screen does not derive from RootVC.
  ui::ViewController::viewDidLoad();
  auto settings = screenparts::GHControl::createButtonWithFrame(
      ui::Rect(0, 0, 20, 20), "设置", this, "rightBarButtonClick",
      screenparts::tapHandler(selfAs<MineVC>(), &MineVC::rightBarButtonClick), "");
  settings->setOutletName("rightBarButton");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(settings));
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named("tabBarBgImage.png"), ui::BarMetrics::Default);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFont(16);
    attributes.color = ui::Color::black();
    bar->setTitleTextAttributes(attributes);
  }
  buildLayout();
  if (auto avatar = headImageView()) {
    avatar->setImage(ui::Image::named("商品默认图"));
    avatar->setClipsToBounds(true);
    // Half of the 78-point avatar frame set in buildLayout rounds the avatar into a circle.
    avatar->layer().cornerRadius = 39;
  }
}

// The layout: the account header on top, the order shortcuts, then the list of the other ones.
void MineVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(screenparts::kPageGrey);
  const auto self = selfAs<MineVC>();
  // Every control is wired through the same self, with its action name and member pointer.
  auto wire = [&](ui::Control& control, const char* action, MineAction method) {
    screenparts::onTap(control, self, action, method);
  };

  // The header spans y 64 to 184 and taps anywhere on it open the account page. The orders panel
  // starts 10 points lower, at 194.
  auto top = std::make_shared<ui::Control>(ui::Rect(0, 64, w, 120));
  top->setOutletName("topView");
  wire(*top, "topViewClick:", &MineVC::topViewClick);
  root->addSubview(top);
  screenparts::addPart<ui::ImageView>(*top, mineImageView_, "mineImageView", ui::Rect(0, 0, w, 120))
      ->setImage(ui::Image::named("个人中心背景"));
  screenparts::addPart<ui::ImageView>(*top, headImageView_, "headImageView", ui::Rect(20, 21, 78, 78));
  auto shop = screenparts::GHControl::createLabelWithFrame(ui::Rect(112, 30, w - 132, 26), 16, "");
  shop->setOutletName("shopName");
  shop->setTextColor(ui::Color::white());
  top->addSubview(shop);
  shopName_ = shop;
  auto phone = screenparts::GHControl::createLabelWithFrame(ui::Rect(112, 62, w - 132, 22), 14, "");
  phone->setOutletName("phoneNumLabel");
  phone->setTextColor(ui::Color::white());
  top->addSubview(phone);
  phoneNumLabel_ = phone;

  // Orders: the heading with "all orders", then the three state lists.
  auto orders = std::make_shared<ui::View>(ui::Rect(0, 194, w, 110));
  orders->setBackgroundColor(ui::Color::white());
  root->addSubview(orders);
  auto heading = screenparts::GHControl::createLabelWithFrame(ui::Rect(15, 8, 100, 28), 15, "我的订单");
  orders->addSubview(heading);
  auto all = std::make_shared<ui::Button>(ui::Rect(w - 135, 8, 120, 28), ui::ButtonType::Custom);
  all->setTitle("查看全部订单 >");
  all->setTitleColor(screenparts::kCaptionText);
  if (auto label = all->titleLabel()) label->setFont(ui::Font::systemFont(13));
  wire(*all, "lookAllOrderClick:", &MineVC::lookAllOrderClick);
  orders->addSubview(all);
  struct Shortcut {
    const char* title;
    const char* image;
    const char* action;
    MineAction method;
  };
  const Shortcut states[] = {
      {"待付款", "待付款", "parymentClick:", &MineVC::parymentClick},
      {"待发货", "待发货", "sendCargoClick:", &MineVC::sendCargoClick},
      {"待收货", "待收货", "getCargoClick:", &MineVC::getCargoClick},
  };
  for (size_t i = 0; i < std::size(states); ++i) {
    // The three state buttons share the panel's width. For w = 375 they start at x 0, 125 and 250,
    // each 125 wide.
    auto button =
        std::make_shared<ui::Button>(ui::Rect(static_cast<double>(i) * w / 3, 44, w / 3, 60), ui::ButtonType::Custom);
    button->setTitle(states[i].title);
    button->setTitleColor(screenparts::kCaptionText);
    button->setImage(ui::Image::named(states[i].image));
    if (auto label = button->titleLabel()) label->setFont(ui::Font::systemFont(13));
    wire(*button, states[i].action, states[i].method);
    orders->addSubview(button);
  }

  const Shortcut rows[] = {
      {"我的收藏", "我的收藏", "collectionViewClick:", &MineVC::collectionViewClick},
      {"我的足迹", "我的足迹", "footprintClick:", &MineVC::footprintClick},
      {"收货地址管理", "收货地址", "ManagementAccountClick:", &MineVC::ManagementAccountClick},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    auto button =
        std::make_shared<ui::Button>(ui::Rect(0, 314 + static_cast<double>(i) * 45, w, 44), ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::white());
    button->setTitle(rows[i].title);
    button->setTitleColor(ui::Color::black());
    button->setImage(ui::Image::named(rows[i].image));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setContentEdgeInsets(ui::EdgeInsets{0, 15, 0, 0});
    if (auto label = button->titleLabel()) label->setFont(ui::Font::systemFont(15));
    wire(*button, rows[i].action, rows[i].method);
    root->addSubview(button);
  }
}

// Not the base's: the account is asked for, then the stored avatar shows until the answer.
void MineVC::viewWillAppear(bool) {
  // The request goes out first. The stored address below fills the avatar until applyAccount
  // replaces it with the answer's address.
  sendRequestData();
  const Value stored = core::SaveInfo::shareSaveInfo().userImageUrl();
  if (!stored.is_null()) {
    // A null stored address leaves the default image set in viewDidLoad.
    if (auto avatar = headImageView()) ui::ImageLoader::shared().load(avatar, sys::textValue(stored), "Vintrellogo-2");
  }
}

void MineVC::sendRequestData() {
  auto& info = core::SaveInfo::shareSaveInfo();
  core::Call(shared_from_this(), "app/user/my_account",
             Value{{"token", sys::textValue(info.token())}, {"user_id", info.userIdText()}})
      .onSuccess([this](const Value& answer) { applyAccount(sys::member(answer, "data")); })
      .onFailure([this](const core::CallFailure& failure) {
        // Without a network nothing was sent, and an empty answer is the request layer's alone:
        // their toasts are all.
        if (failure.kind == core::CallFailure::Kind::NoNetwork ||
            failure.kind == core::CallFailure::Kind::EmptyAnswer) {
          return;
        }
        // Any other failure swaps the header background image, and the labels keep their earlier
        // texts.
        if (auto background = mineImageView()) background->setImage(ui::Image::named("产品图片"));
      })
      .send();
}

void MineVC::applyAccount(const Value& data) {
  // The shop name is set before the phone. An early return below for the avatar still leaves both
  // texts updated.
  if (auto v = shopName()) v->setText(sys::memberText(data, "shop_name"));
  // The number may come as a text or as a number.
  phoneNum_ = sys::memberText(data, "member_phone");
  // The full number is kept for the account page's check. Only the masked one is shown.
  iphoneMut_ = maskedPhone(phoneNum_);
  if (auto v = phoneNumLabel()) v->setText(iphoneMut_);
  const Value& avatar = sys::member(data, "member_avatar");
  // No usable address (null, or anything but an http(s) address) removes the stored one; the view
  // keeps what it shows.
  if (!core::SaveInfo::shareSaveInfo().storeAnsweredAvatar(avatar)) return;
  // The address is loaded only after storeAnsweredAvatar has accepted it, so the view and the
  // stored address agree.
  if (auto v = headImageView()) ui::ImageLoader::shared().load(v, sys::textValue(avatar), "产品图片");
}

void MineVC::push(std::shared_ptr<ui::ViewController> screen) {
  // Every screen pushed through here carries the flag itself, so the tab bar hides for it.
  screen->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void MineVC::rightBarButtonClick() { push(std::make_shared<SettingVC>()); }
void MineVC::collectionViewClick(ui::Control&) { push(std::make_shared<catalogue::CollectVC>()); }
void MineVC::footprintClick(ui::Control&) { push(std::make_shared<catalogue::MyfootprintVC>()); }

void MineVC::parymentClick(ui::Control&) {
  auto list = std::make_shared<shopping::WaitPayFirstViewController>();
  // This flag tells the list screen it was opened from this tab. The other two state lists get
  // their own flags the same way.
  list->setIsMinePush(true);
  push(list);
}

void MineVC::sendCargoClick(ui::Control&) {
  auto list = std::make_shared<shopping::WaitSendVC>();
  list->setIsMineSendPush(true);
  push(list);
}

void MineVC::getCargoClick(ui::Control&) {
  auto list = std::make_shared<shopping::WaitGetVC>();
  list->setIsMineGetPush(true);
  push(list);
}

void MineVC::lookAllOrderClick(ui::Control&) { push(std::make_shared<shopping::AllShopViewController>()); }
void MineVC::ManagementAccountClick(ui::Control&) { push(std::make_shared<shopping::DetailAddressVC>()); }

void MineVC::topViewClick(ui::Control&) {
  setHidesBottomBarWhenPushed(true);
  auto account = std::make_shared<MineAccountVC>();
  // The account page receives the masked number as shown, not the full one. Its bound-phone row
  // relies on that form.
  if (auto label = phoneNumLabel()) account->setBindPhoneNumStr(label->text());
  if (auto label = shopName()) account->setShopNameStr(label->text());
  account->setAccountNameStr(iphoneMut_);
  account->setPhoneNum(phoneNum_);
  if (auto avatar = headImageView()) account->setImage(avatar->image());
  // The tab shell only looks at pushed screens' flags, so the account page carries it too.
  account->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(account, true);
  // This screen's own flag is set only around the push and lowered right after it.
  setHidesBottomBarWhenPushed(false);
}

}  // namespace account
