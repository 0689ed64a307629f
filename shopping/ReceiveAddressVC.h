#pragma once
// The receiving-address editor "收货地址": the receiver's name, the mobile number, the region
// (picked with the region picker) and the detailed address. A save checks the input, sends
// "App/address/edit_address", announces the change ("receiveAddressCityNameAndPhoneNum") and
// closes the editor.
//
// The region a save sends is the one picked in this editor, or else the one of the address it
// loaded; never region keys that another screen left in the user defaults.
#include <memory>
#include <optional>

#include "logic/core/region/RegionChain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screenparts/RootVC.h"

namespace shopping {

class ReceiveAddressVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;

  // Opens the region picker (wired to the region row).
  void chooseCity(ui::Button& sender);
  // The save button's press callback.
  void submitAuditButtonClick();
  // The picker's notification: shows the picked text and keeps the picked region.
  void receiveAddressCityName(const sys::Notification& notification);
  // Loads the address ("app/address/get_user_address").
  void sendRequestAddressData();
  // Saves: the checks in order, then "App/address/edit_address".
  void sendRequestData();
  void popView();

  bool isReceiveAddressClick() const { return isReceiveAddressClick_; }
  void setIsReceiveAddressClick(bool flag) { isReceiveAddressClick_ = flag; }
  std::shared_ptr<ui::TextField> getCargoNameTextField() const { return getCargoNameTextField_.lock(); }
  std::shared_ptr<ui::TextField> getCargoPhoneTextField() const { return getCargoPhoneTextField_.lock(); }
  std::shared_ptr<ui::TextField> getCargoAddressTextField() const { return getCargoAddressTextField_.lock(); }
  std::shared_ptr<ui::Label> receiveAddressCityName() const { return receiveAddressCityName_.lock(); }
  std::shared_ptr<ui::Button> submitAuditButton() const { return submitAuditButton_.lock(); }

  // The region the next save sends.
  core::region::Region regionToSend() const;

 private:
  // The layout an interface file would hold.
  void buildLayout();
  // Fills the fields from a passing "app/User/user_address" answer.
  void showAddress(const Value& answer);

  bool isReceiveAddressClick_ = false;
  std::weak_ptr<ui::TextField> getCargoNameTextField_;
  std::weak_ptr<ui::TextField> getCargoPhoneTextField_;
  std::weak_ptr<ui::TextField> getCargoAddressTextField_;
  std::weak_ptr<ui::Label> receiveAddressCityName_;
  std::weak_ptr<ui::Button> submitAuditButton_;
  sys::NotificationCenter::Token regionObserver_;
  std::optional<core::region::Region> pickedRegion_;
  std::optional<core::region::Region> loadedRegion_;
};

}  // namespace shopping
