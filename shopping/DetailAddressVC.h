#pragma once
// The address page "收货地址": the receiver, the phone and the address of the signed-in user,
// fetched when the page loads and again whenever a save announces a change. Its change button
// ignores touches, so it opens no editor.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "screenparts/RootVC.h"

namespace shopping {

class DeatilAddressView;

class DetailAddressVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;

  // Loads the header and wires its change button.
  void createView();
  // Fetches the address ("app/address/get_user_address").
  void sendRequestData();
  // The change button's press callback: stores "isNewPhone" "1" and pushes the editor.
  void changeAddressBtnClick();
  // A save changed the address: fetch it again.
  void receiveAddressCityNameAndPhoneNum(const sys::Notification& notification);

  std::shared_ptr<DeatilAddressView> headTabView() const { return headTabView_; }

 private:
  std::shared_ptr<DeatilAddressView> headTabView_;
  sys::NotificationCenter::Token addressObserver_;
};

}  // namespace shopping
