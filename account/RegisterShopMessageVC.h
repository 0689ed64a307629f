#pragma once
// Registration, step 2: the shop's name, region, detailed address, owner and contact phone.
// The region comes from the region picker, announced with the "cityName" notification; the
// registration sends the region that the form shows. A successful registration dismisses the
// whole registration stack and leaves the user on the login screen, not signed in.
#include <array>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "screenparts/RootVC.h"

namespace ui {
class Label;
class TextField;
}  // namespace ui

namespace account {

class RegisterShopMessageVC : public screenparts::RootVC {
 public:
  // The ten region keys of the user defaults, as names and ids by level.
  static const std::array<const char*, 10>& regionKeys();

  const std::string& phoneNumStr() const { return phoneNumStr_; }
  void setPhoneNumStr(const std::string& s) { phoneNumStr_ = s; }
  const std::string& passwordStr() const { return passwordStr_; }
  void setPasswordStr(const std::string& s) { passwordStr_ = s; }

  void viewDidLoad() override;

  void locationClick(ui::Button* sender);
  void submitAuditClick(ui::Button* sender);
  // The region picker's announcement: shows the picked text and keeps the picked region.
  void cityName(const sys::Notification& notification);
  void takeTheKeyboard();

  std::shared_ptr<ui::TextField> storeNameTextField() const { return storeNameTextField_.lock(); }
  std::shared_ptr<ui::Label> cityNameLabel() const { return cityName_.lock(); }
  std::shared_ptr<ui::TextField> deatilsAddressTextField() const { return deatilsAddressTextField_.lock(); }
  std::shared_ptr<ui::TextField> nameTextField() const { return nameTextField_.lock(); }
  std::shared_ptr<ui::TextField> phoneNumTextField() const { return phoneNumTextField_.lock(); }

 private:
  void buildLayout();

  std::string phoneNumStr_;
  std::string passwordStr_;
  std::weak_ptr<ui::TextField> storeNameTextField_;
  std::weak_ptr<ui::Label> cityName_;
  std::weak_ptr<ui::TextField> deatilsAddressTextField_;
  std::weak_ptr<ui::TextField> nameTextField_;
  std::weak_ptr<ui::TextField> phoneNumTextField_;
  // The region values announced last in this form (empty texts before any).
  std::array<std::string, 10> region_;
  sys::NotificationCenter::Token cityObserver_;
};

}  // namespace account
