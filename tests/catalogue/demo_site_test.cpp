// The demo site as the app meets it: the goods page adds to the signed-in account's cart and
// favourites and records a footprint, and every account keeps its own shopping data.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "CatalogueScreenTest.h"
#include "catalogue/CollectVC.h"
#include "catalogue/MyfootprintVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "logic/shopping/ShoppingCartModel.h"
#include "platform/ui/NavigationController.h"
#include "shopping/AllShopVC.h"
#include "shopping/DeatilAddressView.h"
#include "shopping/DetailAddressVC.h"
#include "shopping/ShoppingCartVC.h"

namespace {

using catalogue::ShopingDetailsVC;

class DemoSiteTest : public CatalogueScreenTest {
 protected:
  void SetUp() override { demo_ = demo::installDemo(app.backend()); }

  // Opens the goods page on the top screen's stack as a goods row does.
  std::shared_ptr<ShopingDetailsVC> openGoodsPage(const std::string& goodsId) {
    ShopingDetailsVC::pushFrom(*app.screen(), goodsId);
    app.runUntilIdle();
    auto page = app.screenAs<ShopingDetailsVC>();
    if (!page) throw shoptest::HarnessError("no goods page\n" + app.outline());
    return page;
  }
  void tapLink(const ShopingDetailsVC& page, const std::string& text) {
    ASSERT_TRUE(ui::test::tapLink(*page.goodsDetails(), text)) << app.outline();
    app.runUntilIdle();
  }
  // Leaves the goods page with its back control, through the page's history first.
  void leave(const std::shared_ptr<ShopingDetailsVC>& page) {
    for (int i = 0; i < 10 && app.screen() == page; ++i) {
      app.tap("backButton");
      app.runUntilIdle();
    }
    ASSERT_NE(app.screen(), page) << app.outline();
  }

  template <class Screen>
  std::vector<std::string> listedGoods() {
    auto screen = shoptest::openScreen(app, std::make_shared<Screen>());
    std::vector<std::string> ids;
    for (const auto& m : screen->dataArray()) ids.push_back(m->goods_id());
    screen->navigationController()->popViewControllerAnimated(false);
    app.runUntilIdle();
    return ids;
  }
  // Goods id and quantity of every cart line the cart tab shows, store by store.
  std::vector<std::pair<std::string, std::string>> cartLines() {
    shoptest::selectTab(app, 2);
    auto cart = app.screenAs<shopping::ShoppingCartVC>();
    std::vector<std::pair<std::string, std::string>> lines;
    if (!cart) return lines;
    for (const auto& store : cart->cart().dataArray())
      for (const auto& row : store) lines.emplace_back(row->goods_id, row->goods_num);
    shoptest::selectTab(app, 0);
    return lines;
  }
  // The avatar address the user centre stores from the account answer.
  Value storedAvatar() {
    shoptest::selectTab(app, 3);
    const Value avatar = core::SaveInfo::shareSaveInfo().userImageUrl();
    shoptest::selectTab(app, 0);
    return avatar;
  }
  size_t orderCount() {
    auto orders = shoptest::openScreen(app, std::make_shared<shopping::AllShopVC>());
    const size_t count = orders->dataArray().size();
    orders->navigationController()->popViewControllerAnimated(false);
    app.runUntilIdle();
    return count;
  }

  // Registers an account through the demo's registration call and signs it in.
  void registerAndSignIn(const std::string& phone) {
    shoptest::FakeBackend::Request r;
    r.method = "POST";
    r.path = "app/Register/register";
    r.fields = {
        {"phone", phone},         {"pwd", "abc12345"},        {"shop_name", "新开小店"},      {"true_name", "李四"},
        {"tel_phone", phone},     {"areainfo", "村口第三家"}, {"province_id", "41"},          {"province", "河南省"},
        {"city_id", "4101"},      {"city", "郑州市"},         {"area_id", "410122"},          {"area", "中牟县"},
        {"town_id", "410122104"}, {"town", "官渡镇"},         {"village_id", "410122104201"}, {"village", "官渡村"}};
    app.backend().handlerFor(r.path)(r);
    auto user = demo_->accounts().byPhone(phone);
    ASSERT_TRUE(user);
    shoptest::launchSignedInAs(app, user->userId, user->token, phone);
  }

  std::shared_ptr<demo::DemoBackend> demo_;
};

TEST_F(DemoSiteTest, TheGoodsPageAddsToTheCartAndFavouritesAndRecordsAFootprint) {
  shoptest::launchSignedIn(app);
  // Goods 2 is in none of the demo account's lists.
  auto page = openGoodsPage("2");
  tapLink(*page, "加入购物车");
  EXPECT_NE(page->goodsDetails()->page().text.find("已加入购物车"), std::string::npos) << app.outline();
  tapLink(*page, "加入购物车");
  tapLink(*page, "加入收藏");
  EXPECT_NE(page->goodsDetails()->page().text.find("已加入收藏"), std::string::npos) << app.outline();
  // Back walks through the add pages again; none of them adds a second time.
  leave(page);

  const auto lines = cartLines();
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::pair<std::string, std::string>{"2", "2"}), lines.end());
  EXPECT_EQ(listedGoods<catalogue::CollectVC>(), (std::vector<std::string>{"2", "4", "9", "14", "16", "18"}));
  EXPECT_EQ(listedGoods<catalogue::MyfootprintVC>(),
            (std::vector<std::string>{"2", "1", "4", "7", "10", "12", "18", "20"}));

  // A goods page shown again moves its footprint to the front; a favourite stays once.
  page = openGoodsPage("10");
  tapLink(*page, "加入收藏");
  tapLink(*page, "加入收藏");
  EXPECT_NE(page->goodsDetails()->page().text.find("已在收藏中"), std::string::npos) << app.outline();
  leave(page);
  EXPECT_EQ(listedGoods<catalogue::CollectVC>(), (std::vector<std::string>{"10", "2", "4", "9", "14", "16", "18"}));
  EXPECT_EQ(listedGoods<catalogue::MyfootprintVC>(),
            (std::vector<std::string>{"10", "2", "1", "4", "7", "12", "18", "20"}));
}

TEST_F(DemoSiteTest, TheGoodsPageOfAnotherAccountsAddressAddsNothing) {
  shoptest::launchSignedIn(app);
  auto page = openGoodsPage("2");
  const std::string address = page->goods_detail_url();
  // The address carries the account's page key, not its sign-in.
  EXPECT_EQ(address.find(demo::demoAccount().token), std::string::npos);
  std::string forged = address;
  forged.replace(forged.find("key=") + 4, std::string::npos, "0000");
  forged.replace(forged.find("/detail"), 7, "/favourite_add");
  ASSERT_TRUE(ui::test::webNavigate(page->goodsDetails(), forged));
  app.runUntilIdle();
  EXPECT_EQ(page->goodsDetails()->page().title, "请先登录") << app.outline();
  leave(page);
  EXPECT_EQ(listedGoods<catalogue::CollectVC>(), (std::vector<std::string>{"4", "9", "14", "16", "18"}));
}

TEST_F(DemoSiteTest, ANewAccountStartsEmptyWhileTheDemoAccountKeepsItsData) {
  registerAndSignIn("13912345678");
  ASSERT_TRUE(app.screen()) << app.outline();
  EXPECT_TRUE(cartLines().empty());
  EXPECT_EQ(orderCount(), 0u);
  EXPECT_TRUE(listedGoods<catalogue::CollectVC>().empty());
  EXPECT_TRUE(listedGoods<catalogue::MyfootprintVC>().empty());
  // No avatar until it uploads one.
  EXPECT_EQ(storedAvatar(), Value()) << app.outline();
  // Its receiving address is the one its registration gave.
  auto address = shoptest::openScreen(app, std::make_shared<shopping::DetailAddressVC>());
  EXPECT_EQ(address->headTabView()->nameLabel()->text(), "李四");
  address->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();

  // What it adds on a goods page is its own.
  auto page = openGoodsPage("5");
  tapLink(*page, "加入购物车");
  tapLink(*page, "加入收藏");
  leave(page);
  EXPECT_EQ(cartLines(), (std::vector<std::pair<std::string, std::string>>{{"5", "1"}}));
  EXPECT_EQ(listedGoods<catalogue::CollectVC>(), (std::vector<std::string>{"5"}));
  EXPECT_EQ(listedGoods<catalogue::MyfootprintVC>(), (std::vector<std::string>{"5"}));

  // The demo account still has its seeded data.
  core::SaveInfo::shareSaveInfo().logout();
  shoptest::storeDemoSignIn();
  app.relaunch();
  app.runUntilIdle();
  EXPECT_EQ(sys::textValue(storedAvatar()), demo_->origin() + demo::demoAccount().avatarPath);
  EXPECT_EQ(cartLines().size(), 6u);
  EXPECT_EQ(orderCount(), 5u);  // the first page of 26
  EXPECT_EQ(listedGoods<catalogue::CollectVC>(), (std::vector<std::string>{"4", "9", "14", "16", "18"}));
  EXPECT_EQ(listedGoods<catalogue::MyfootprintVC>(), (std::vector<std::string>{"1", "4", "7", "10", "12", "18", "20"}));
}

}  // namespace
