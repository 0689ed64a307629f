// The goods page hides the navigation bar while it shows: every list that opens it gets its bar,
// and the buttons on it, back when the person comes back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "account/MineVC.h"
#include "account/SettingVC.h"
#include "catalogue/CollectVC.h"
#include "catalogue/MyfootprintVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "demo/DemoBackend.h"
#include "platform/ui/NavigationController.h"
#include "shopping/AllShopViewController.h"
#include "shopping/ShoppingCartVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

class GoodsPageRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo::installDemo(app.backend());
    shoptest::launchSignedIn(app);
  }

  // Opens the goods page from the top screen with `open`, then leaves it by its own back button:
  // the screen that opened it shows again with the navigation bar.
  void throughTheGoodsPage(const std::function<void()>& open) {
    auto list = app.screen();
    ASSERT_TRUE(list);
    auto nav = list->navigationController();
    ASSERT_TRUE(nav);
    ASSERT_FALSE(nav->isNavigationBarHidden());
    open();
    app.runUntilIdle();
    ASSERT_TRUE(app.screenAs<catalogue::ShopingDetailsVC>()) << app.outline();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    app.tap("backButton");
    app.runUntilIdle();
    ASSERT_EQ(app.screen(), list) << app.outline();
    EXPECT_FALSE(nav->isNavigationBarHidden());
  }

  // From a screen pushed on the user centre's stack, back to the centre: its settings button
  // shows and opens the settings.
  void settingsReachableFromTheCentre() {
    app.tap("leftNavBtnClick:");
    app.runUntilIdle();
    ASSERT_TRUE(app.screenAs<account::MineVC>()) << app.outline();
    ASSERT_TRUE(app.tryFind("rightBarButton")) << app.outline();
    app.tap("rightBarButton");
    app.runUntilIdle();
    EXPECT_TRUE(app.screenAs<account::SettingVC>()) << app.outline();
  }

  void openFromTheCentre(const std::string& action) {
    app.tap("我的");
    app.runUntilIdle();
    app.tap(action);
    app.runUntilIdle();
  }

  shoptest::AppHarness app;
};

TEST_F(GoodsPageRoadTest, CartKeepsItsEditButton) {
  shoptest::selectTab(app, 2);
  auto cart = app.screenAs<shopping::ShoppingCartVC>();
  ASSERT_TRUE(cart) << app.outline();
  throughTheGoodsPage([&] { app.selectRow(0, 0); });
  ASSERT_TRUE(app.tryFind("编辑")) << app.outline();
  app.tap("编辑");
  EXPECT_EQ(cart->rightNarBtn()->title(), "完成");
  // Another tab and back: the bar stays.
  app.tap("首页");
  app.runUntilIdle();
  shoptest::selectTab(app, 2);
  EXPECT_TRUE(app.tryFind("完成")) << app.outline();
}

TEST_F(GoodsPageRoadTest, FavouritesAndThenTheUserCentre) {
  openFromTheCentre("collectionViewClick:");
  ASSERT_TRUE(app.screenAs<catalogue::CollectVC>()) << app.outline();
  throughTheGoodsPage([&] { app.selectRow(0, 0); });
  EXPECT_TRUE(app.tryFind("我的收藏")) << app.outline();
  settingsReachableFromTheCentre();
}

TEST_F(GoodsPageRoadTest, FootprintsKeepTheirClearButton) {
  openFromTheCentre("footprintClick:");
  ASSERT_TRUE(app.screenAs<catalogue::MyfootprintVC>()) << app.outline();
  throughTheGoodsPage([&] { app.selectRow(0, 0); });
  EXPECT_TRUE(app.tryFind("清空")) << app.outline();
  settingsReachableFromTheCentre();
}

TEST_F(GoodsPageRoadTest, AnOrderListAndThenTheUserCentre) {
  openFromTheCentre("lookAllOrderClick:");
  ASSERT_TRUE(app.screenAs<shopping::AllShopViewController>()) << app.outline();
  throughTheGoodsPage([&] { app.selectRow(0, 0); });
  settingsReachableFromTheCentre();
}

}  // namespace
