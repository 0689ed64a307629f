#pragma once
// Settings: the push switch (registration for remote notifications, remembered as the push
// flag), the feedback and about rows, and the logout, which always ends with the login screen.
#include <memory>

#include "screenparts/RootVC.h"

namespace ui {
class Switch;
}

namespace account {

class SettingVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;

  void switchPush(ui::Control& sender);
  void opinionClick(ui::Button* sender);
  void aboutUs(ui::Button* sender);
  void loginOut(ui::Button* sender);
  void openPush();
  void closePush();
  void sendRequestData();

  std::shared_ptr<ui::Button> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<ui::Switch> handSwitch() const { return handSwitch_.lock(); }

 private:
  // Clears the sign-in of this device and puts a new login screen up.
  void showLogin();

  std::weak_ptr<ui::Button> loginButton_;
  std::weak_ptr<ui::Switch> handSwitch_;
};

}  // namespace account
