/*
 * Builds the tab shell from a fixed table. Each entry makes a root screen, which is given its
 * title and wrapped in its own navigation stack. Tab items take their images from the tab titles,
 * and the item text colours are set through the shared appearance. viewDidLoad runs these steps in
 * order and then subscribes to "isReferred", which selects the first tab.
 */
#include "shell/MainTabBar.h"

#include <functional>
#include <string>
#include <vector>

#include "account/MineVC.h"
#include "catalogue/ClassifyVC.h"
#include "catalogue/HomePageVC.h"
#include "platform/ui/NavigationController.h"
#include "screenparts/Palette.h"
#include "screenparts/Wiring.h"
#include "shopping/ShoppingCartVC.h"

namespace shell {

namespace {

struct Tab {
  std::function<std::shared_ptr<ui::ViewController>()> make;
  const char* screenTitle;
  const char* tabTitle;
};

// The table's order is the tab order: index 0 is the home tab that isReferredClick selects, and
// index 2 is the cart.
const std::vector<Tab>& tabs() {
  static const std::vector<Tab> table = {
      {[] { return std::make_shared<catalogue::HomePageVC>(); }, "首页", "首页"},
      {[] { return std::make_shared<catalogue::ClassifyVC>(); }, "分类", "分类"},
      {[] { return std::make_shared<shopping::ShoppingCartVC>(); }, "购物车", "购物车"},
      {[] { return std::make_shared<account::MineVC>(); }, "个人中心", "我的"},
  };
  return table;
}

}  // namespace

void MainTabBar::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  createNav();
  createViewControllers();
  createTabBarItems();
  // The cart tab's badge would come from an enclosing tab bar controller; the shell has none.
  if (auto outer = tabBarController()) {
    auto items = outer->tabBar()->items();
    if (items.size() > 2) {
      tabBarItemOfMessage_ = items[2];
      tabBarItemOfMessage_->setBadgeValue(std::string("99+"));
    }
  }
  // The token is kept in a member for the shell's lifetime.
  referredObserver_ = screenparts::observe("isReferred", selfAs<MainTabBar>(), &MainTabBar::isReferredClick);
}

void MainTabBar::createViewControllers() {
  std::vector<std::shared_ptr<ui::ViewController>> stacks;
  for (const Tab& tab : tabs()) {
    auto root = tab.make();
    root->setTitle(tab.screenTitle);
    stacks.push_back(ui::NavigationController::create(root));
  }
  setViewControllers(std::move(stacks));
}

void MainTabBar::createTabBarItems() {
  const auto& controllers = viewControllers();
  // The loop is bounded by both sizes, so a mismatch between the controllers and the table cannot
  // index past either one.
  for (size_t i = 0; i < controllers.size() && i < tabs().size(); ++i) {
    std::string title = tabs()[i].tabTitle;
    auto item = controllers[i]->tabBarItem();
    item->setTitle(title);
    // The image name is the tab title, and the selected image adds the suffix "@（选中）" to it. Both
    // are drawn with their own colours rather than tinted.
    item->setImage(ui::Image::named(title).withAlwaysOriginal());
    item->setSelectedImage(ui::Image::named(title + "@（选中）").withAlwaysOriginal());
  }
  ui::TextAttributes normal;
  normal.color = screenparts::kTabTitle;
  // These are class-wide appearance settings, so they apply to every tab bar item, not only the
  // shell's.
  ui::TabBarItem::setAppearanceTitleTextAttributes(normal, ui::ControlState::Normal);
  ui::TextAttributes selected;
  selected.color = screenparts::kTabTitleSelected;
  ui::TabBarItem::setAppearanceTitleTextAttributes(selected, ui::ControlState::Selected);
  tabBar()->setShadowImage(ui::Image::emptyImage());
  tabBar()->setBackgroundImage(ui::Image());
}

void MainTabBar::isReferredClick() { setSelectedIndex(0); }

void MainTabBar::createNav() {
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    bar->setBackgroundImage(ui::Image::named(""), ui::BarMetrics::Default);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFont(20);
    attributes.color = ui::Color::black();
    bar->setTitleTextAttributes(attributes);
  }
}

}  // namespace shell
