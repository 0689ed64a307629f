// The demo back end's order road, walked through the screens: buy-now and the cart to a paid order.
#include <gtest/gtest.h>

#include "OrderRoadScreenTest.h"
#include "catalogue/ShopingDetailsVC.h"
#include "demo/CatalogueData.h"
#include "logic/shopping/AllGoodsOrders.h"
#include "platform/ui/WebView.h"
#include "shopping/ConfirmViews.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/OrderIsOverVC.h"
#include "shopping/PayWebView.h"

namespace {

class OrderRoadDemoTest : public OrderRoadScreenTest {
 protected:
  // Returns a copy of the demo back end's order list, taken under the demo's mutex.
  Value shopOrders() {
    // The lock is held while copying, so the copy does not interleave with the back end's own
    // guarded changes.
    std::lock_guard<std::mutex> lock(demo_->mutex());
    return demo_->shop().orders;
  }
};

TEST_F(OrderRoadDemoTest, BuyNowToAPaidOrder) {
  // Later counts are compared against this number, so orders the demo starts with don't matter.
  const size_t seeded = shopOrders().size();  // the demo's own orders
  auto detail = std::make_shared<catalogue::ShopingDetailsVC>();
  detail->setGoods_commonid("4");
  open(detail);
  // Buy-now is taken by the app rather than loaded as a page, so tapLink reports false. The
  // confirmation screen appears once the app runs until idle.
  ASSERT_FALSE(ui::test::tapLink(*detail->goodsDetails(), "立即购买"));
  app.runUntilIdle();

  auto confirm = app.screenAs<shopping::ConfirmorderVC>();
  ASSERT_TRUE(confirm) << app.outline();
  const auto* goods = demo::findCatalogueGoods("4");
  ASSERT_EQ(confirm->dataArray().size(), 1u);
  EXPECT_EQ(confirm->dataArray()[0]->store_name(), goods->store_name);
  EXPECT_EQ(confirm->sectionStateArray()[0][0]->goods_name(), goods->goods_name);
  // The confirmation total uses the full-width yen sign followed by 元. The placed page uses the
  // half-width sign.
  EXPECT_EQ(confirm->bootmMoney()->text(), "\uFFE5" + goods->goods_price + "元");
  // The receiver and address come from the demo's own address data.
  EXPECT_EQ(confirm->headTabView()->phoneNumLabel()->text(), "张晓明13800138000");
  EXPECT_EQ(confirm->headTabView()->addressTextView()->text(),
            "河南省 郑州市 中牟县 官渡镇 大孟村 村委会东100米惠农示范小店");

  // Submitting places the order and opens the placed page. The newest order sits at index 0 with
  // order_state "10".
  app.tap("subMitClick:");
  app.runUntilIdle();
  auto over = app.screenAs<shopping::OrderIsOverVC>();
  ASSERT_TRUE(over) << app.outline();
  Value orders = shopOrders();
  ASSERT_EQ(orders.size(), seeded + 1);
  EXPECT_EQ(orders[0]["order_state"], "10");
  // The placed page carries the same pay_sn as the stored order, so paying settles that order.
  EXPECT_EQ(over->orderOverModel()->pay_sn(), orders[0]["pay_sn"]);
  EXPECT_EQ(over->moneyLab()->text(), "\u00A5" + goods->goods_price);

  app.tap("gotoPay:");
  app.runUntilIdle();
  auto pay = app.screenAs<shopping::PayWebView>();
  ASSERT_TRUE(pay) << app.outline();
  // The pay page loads the demo's payment page. Confirming it shows the success page and moves the
  // order to state "20".
  auto web = pay->payWebView();
  EXPECT_EQ(web->page().title, "在线支付");
  ASSERT_TRUE(ui::test::tapLink(*web, "确认支付"));
  app.runUntilIdle();
  EXPECT_EQ(web->page().title, "支付成功");
  EXPECT_EQ(shopOrders()[0]["order_state"], "20");
  // Weak pointers are taken and every strong pointer held by the test is dropped. If the screens
  // then expire, it is because the app released them, not because the test kept them alive.
  const std::weak_ptr<shopping::ConfirmorderVC> weakConfirm = confirm;
  const std::weak_ptr<shopping::OrderIsOverVC> weakOver = over;
  const std::weak_ptr<shopping::PayWebView> weakPay = pay;
  // The timer handle outlives the page, so its state can be read after the page is freed.
  const auto timer = over->myTimer();
  confirm.reset();
  over.reset();
  pay.reset();
  web.reset();
  detail.reset();
  // The locked pointer lives only for this statement. Tapping return is taken by the app, not
  // loaded, so tapLink reports false, and the whole road closes to the root.
  EXPECT_FALSE(ui::test::tapLink(*weakPay.lock()->payWebView(), "返回商城"));  // the return page closes the road
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), root_);
  // The road's screens are gone, and the countdown with them.
  EXPECT_TRUE(weakConfirm.expired());
  EXPECT_TRUE(weakOver.expired());
  EXPECT_TRUE(weakPay.expired());
  // Freeing the placed page leaves its countdown timer invalid.
  EXPECT_FALSE(timer->isValid());

  // Paid: the back end gives no payment page again; buy-again confirms the same goods.
  auto again = std::make_shared<shopping::ConfirmorderVC>();
  // Opening a confirmation with the paid order's pay_sn loads that order's goods again, the single
  // line for goods 4.
  again->setPay_sn(orders[0]["pay_sn"].get<std::string>());
  open(again);
  ASSERT_EQ(again->sectionStateArray().size(), 1u);
  EXPECT_EQ(again->sectionStateArray()[0][0]->goods_id(), "4");
}

TEST_F(OrderRoadDemoTest, SettlingCartLinesPlacesOneOrderPerStoreAndEmptiesThem) {
  const size_t seeded = shopOrders().size();  // the demo's own orders
  {
    std::lock_guard<std::mutex> lock(demo_->mutex());
    // Builds one cart line. Only the id, store, price and count differ between lines, and each
    // line has one spec, 规格:大.
    auto line = [](const char* cartId, const char* store, const char* price, const char* num) {
      return Value{{"cart_id", cartId},
                   {"goods_id", "1"},
                   {"goods_name", "货"},
                   {"goods_image", ""},
                   {"goods_price", price},
                   {"goods_num", num},
                   {"goods_storage", "99"},
                   {"store_id", store},
                   {"store_name", std::string("店") + store},
                   {"goods_spec", {{{"sp_name", "规格"}, {"sp_value_name", "大"}}}}};
    };
    demo_->shop().cart =
        Value{line("11", "1", "33333.33", "3"), line("12", "2", "0.10", "1"), line("13", "1", "1.00", "1")};
  }
  auto confirm = std::make_shared<shopping::ConfirmorderVC>();
  // The trailing comma in the id list still selects just two lines. They are in two stores, so
  // there are two sections.
  confirm->setCartIds("11,12,");
  open(confirm);
  ASSERT_EQ(confirm->dataArray().size(), 2u);
  // The total is 99999.99 + 0.10 = 100000.09.
  EXPECT_EQ(confirm->bootmMoney()->text(), "\uFFE5100000.09元");
  EXPECT_EQ(confirm->dataArray()[0]->goods_price_total(), "99999.99");
  // A spec line is name:value followed by ten spaces.
  EXPECT_EQ(shopping::specLine(confirm->goodsSpecArray()[0]), "规格:大          ");

  app.tap("subMitClick:");
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<shopping::OrderIsOverVC>()) << app.outline();
  const Value orders = shopOrders();
  ASSERT_EQ(orders.size(), seeded + 2);
  // One order is placed per store, and both orders share a single pay_sn, so one payment covers
  // them.
  EXPECT_EQ(orders[0]["pay_sn"], orders[1]["pay_sn"]);
  EXPECT_EQ(orders[0]["order_amount"], "99999.99");
  std::lock_guard<std::mutex> lock(demo_->mutex());
  ASSERT_EQ(demo_->shop().cart.size(), 1u);
  EXPECT_EQ(demo_->shop().cart[0]["cart_id"], "13");
}

}  // namespace
