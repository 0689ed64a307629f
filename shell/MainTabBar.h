#pragma once
// The tab shell: four navigation stacks (home, categories, cart, user centre). The notification
// "isReferred" selects the home tab.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TabBarController.h"

namespace shell {

class MainTabBar : public ui::TabBarController {
 public:
  void viewDidLoad() override;

  void createViewControllers();
  void createTabBarItems();
  void isReferredClick();
  // Styles the bar of a navigation controller holding the shell (there never is one).
  void createNav();

  std::shared_ptr<ui::TabBarItem> tabBarItemOfMessage() const { return tabBarItemOfMessage_; }
  void setTabBarItemOfMessage(std::shared_ptr<ui::TabBarItem> item) { tabBarItemOfMessage_ = std::move(item); }

 private:
  std::shared_ptr<ui::TabBarItem> tabBarItemOfMessage_;
  sys::NotificationCenter::Token referredObserver_;
};

}  // namespace shell
