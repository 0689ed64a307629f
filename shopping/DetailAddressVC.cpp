/*
 * Shows the signed-in user's receiver, phone and address in a DeatilAddressView header.
 * viewDidLoad builds and adds the header, subscribes to the address-change notification, then
 * fetches. Each fetch, and each notification, fills the same three labels from the answer's
 * "data". The change handler writes "isNewPhone" to user defaults before pushing ReceiveAddressVC.
 */
#include "shopping/DetailAddressVC.h"

#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/Wiring.h"
#include "shopping/AddressForm.h"
#include "shopping/DeatilAddressView.h"
#include "shopping/ReceiveAddressVC.h"

namespace shopping {

void DetailAddressVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("收货地址");
  view()->setBackgroundColor(screenparts::kPaleBackground);
  createView();
  // createView must run first, because it is what assigns headTabView_.
  view()->addSubview(headTabView_);
  addressObserver_ = screenparts::observe(kAddressChangedNotification, selfAs<DetailAddressVC>(),
                                          &DetailAddressVC::receiveAddressCityNameAndPhoneNum);
  sendRequestData();
}

void DetailAddressVC::createView() {
  headTabView_ = DeatilAddressView::loadFromNib();
  // The header is placed 72 points down, replacing the zero origin that loadFromNib gives it.
  headTabView_->setFrame(ui::Rect(0, 72, ui::Screen::mainBounds().width(), 84));
  if (auto change = headTabView_->changeAdressBtn()) {
    change->setUserInteractionEnabled(false);
    screenparts::setOnButtonPressedHandler(*change, selfAs<DetailAddressVC>(), &DetailAddressVC::changeAddressBtnClick);
  }
}

void DetailAddressVC::sendRequestData() {
  const std::string userId = core::SaveInfo::shareSaveInfo().userIdText();
  core::Call(shared_from_this(), kUserAddressPath, Value{{"user_id", userId}})
      .onSuccess([this](const Value& answer) {
        // The header may already be gone when the answer arrives; nothing is filled in that case.
        if (!headTabView_) return;
        const Value& data = sys::member(answer, "data");
        if (auto l = headTabView_->nameLabel()) l->setText(sys::memberText(data, "true_name"));
        if (auto l = headTabView_->phoneNum()) l->setText(sys::memberText(data, "mob_phone"));
        if (auto l = headTabView_->addressLabel()) l->setText(sys::memberText(data, "ress"));
      })
      .onRefused([](const Value&) { screenparts::showToast("请求失败"); })
      .send();
}

void DetailAddressVC::changeAddressBtnClick() {
  // The flag is written before the editor is pushed, so it is already stored when that page is
  // created.
  sys::UserDefaults::standard().setObject("isNewPhone", "1");
  auto editor = std::make_shared<ReceiveAddressVC>();
  editor->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(editor, true);
}

void DetailAddressVC::receiveAddressCityNameAndPhoneNum(const sys::Notification&) { sendRequestData(); }

}  // namespace shopping
