// The order-placed page: its texts, the countdown in timer ticks, paying, and back.
#include <gtest/gtest.h>

#include "OrderRoadScreenTest.h"
#include "logic/shopping/OrderOverModel.h"
#include "screenparts/RootVC.h"
#include "shell/LoginVC.h"
#include "shopping/OrderIsOverVC.h"
#include "shopping/PayWebView.h"
#include "shopping/SpareOrderScreens.h"

namespace {

using shopping::OrderIsOverVC;
using Fault = shoptest::FakeBackend::Fault;

class OrderPlacedTest : public OrderRoadScreenTest {
 protected:
  // Builds a placed-order page from a dictionary and opens it, so each test starts on the page
  // with its texts filled. The amount defaults to "12.5" so the money label shows padding to two
  // decimals; callers pass other amounts to check the fallback.
  std::shared_ptr<OrderIsOverVC> openPlaced(const std::string& amount = "12.5") {
    auto model = std::make_shared<shopping::OrderOverModel>();
    // Alongside the four shown fields, an "other" entry rides along; the tests check only the
    // shown labels, so the page must open with it present.
    model->setValuesForKeysWithDictionary(Value{{"userName_phone", "张三13800138000"},
                                                {"user_address", "河南省 郑州市 一号路"},
                                                {"pay_sn", "8100000001"},
                                                {"order_goods_price_total", amount},
                                                {"other", "ignored"}});
    auto over = std::make_shared<OrderIsOverVC>();
    // The model is set before the page is opened, so its labels are already filled when the test
    // reads them right after opening.
    over->setOrderOverModel(model);
    return open(over);
  }
  // Reads the countdown notice label, which the tests compare after each batch of ticks.
  static std::string notice(const OrderIsOverVC& over) { return over.noticeLab()->text(); }
};

TEST_F(OrderPlacedTest, ShowsTheSummaryAndCountsDownOneTickASecondUntilTheEnd) {
  // The countdown runs over 86400 ticks. The first tick makes timeInterval 1, so 86400 - 1 = 86399
  // seconds remain, shown as 23 : 59 : 59.
  auto over = openPlaced();
  EXPECT_EQ(over->title(), "下单完成");
  EXPECT_EQ(over->name_phoneLab()->text(), "张三13800138000");
  EXPECT_EQ(over->addressTextView()->text(), "河南省 郑州市 一号路");
  // The amount "12.5" is shown as 12.50 behind the half-width yen sign.
  EXPECT_EQ(over->moneyLab()->text(), "\u00A512.50");
  // The first tick comes as soon as the page shows.
  EXPECT_EQ(notice(*over), "(23 : 59 : 59 后自动关闭订单)");

  // One tick at opening plus 3660 gives 3661. That leaves 86400 - 3661 = 82739 seconds, which is
  // 22 h, 58 min and 59 s.
  app.advance(3660);
  EXPECT_EQ(over->timeInterval(), 3661);
  EXPECT_EQ(notice(*over), "(22 : 58 : 59 后自动关闭订单)");

  // Brings timeInterval to 86399, leaving 1 second.
  app.advance(86399 - 3661);
  EXPECT_EQ(notice(*over), "(00 : 00 : 01 后自动关闭订单)");
  // The 86400th tick leaves 0 seconds. The label keeps its last text, 00 : 00 : 01, and the timer
  // is invalidated instead of showing zero.
  app.advance(1);
  EXPECT_EQ(notice(*over), "(00 : 00 : 01 后自动关闭订单)");
  EXPECT_FALSE(over->myTimer()->isValid());
  // With the timer stopped, further time no longer moves timeInterval past 86400.
  app.advance(10);
  EXPECT_EQ(over->timeInterval(), 86400);
}

TEST_F(OrderPlacedTest, CountsNothingWhileCoveredAndStopsWhenItGoesAway) {
  // A non-numeric amount such as "免费" is shown as 0.00.
  auto over = openPlaced("免费");
  EXPECT_EQ(over->moneyLab()->text(), "\u00A50.00");
  // The tick at opening plus 9 more gives 10.
  app.advance(9);
  EXPECT_EQ(over->timeInterval(), 10);

  // Covering the page with another screen pauses the count, so 100 seconds pass without a tick.
  open(std::make_shared<screenparts::RootVC>());
  app.advance(100);
  EXPECT_EQ(over->timeInterval(), 10);
  // Popping back gives one immediate tick. timeInterval becomes 11, leaving 86389 seconds, which
  // is 23 : 59 : 49.
  nav()->popViewControllerAnimated(true);
  app.runUntilIdle();
  EXPECT_EQ(over->timeInterval(), 11);  // one tick at once on returning
  EXPECT_EQ(notice(*over), "(23 : 59 : 49 后自动关闭订单)");

  // The timer handle is kept before leaving so that its state can still be checked once the page
  // is gone.
  auto timer = over->myTimer();
  // Back goes straight to the root, and the countdown stops with it.
  app.tap("leftNavBtn");
  EXPECT_EQ(app.screen(), root_);
  EXPECT_FALSE(timer->isValid());
}

// The page posts its pay_sn to app/pay and opens a PayWebView on the url in the answer's data.
TEST_F(OrderPlacedTest, PayingOpensThePaymentPageOfTheAnswer) {
  auto over = openPlaced();
  app.backend().answer("app/pay", ok({{"url", "http://127.0.0.1:1/pay?x=1"}}));
  app.tap("gotoPay:");
  app.runUntilIdle();
  auto pay = app.screenAs<shopping::PayWebView>();
  ASSERT_TRUE(pay) << app.outline();
  EXPECT_EQ(pay->urlStr(), "http://127.0.0.1:1/pay?x=1");
  // Exactly one request is sent, carrying t=3 and the model's pay_sn.
  EXPECT_EQ(sent("app/pay"), (std::vector<std::map<std::string, std::string>>{{{"t", "3"}, {"pay_sn", "8100000001"}}}));
  // The address is also kept on the page, so a later tap can use it.
  EXPECT_EQ(over->payUrl(), "http://127.0.0.1:1/pay?x=1");
}

TEST_F(OrderPlacedTest, RefusalsAndTransportFailures) {
  auto over = openPlaced();
  // A transport failure before any success opens nothing.
  app.backend().setFault("app/pay", Fault::ServerError);
  // With no earlier success there is no stored address, so a server error leaves the page where it
  // is.
  app.tap("gotoPay:");
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), over);

  // Faults and toasts are cleared so that the toast list below holds only the four answers of the
  // loop.
  app.backend().clearFaults();
  app.clearToasts();
  // A refusal says why; a success without a web address opens no empty payment page.
  for (const Value& answer :
       {Value{{"code", 0}, {"msg", "订单已支付"}}, ok(Value::array(), "操作成功"),
        ok({{"url", "alipays://platformapi/startapp"}}, "操作成功"), ok({{"url", "http://"}}, "操作成功")}) {
    app.backend().answer("app/pay", answer);
    app.tap("gotoPay:");
    app.runUntilIdle();
    EXPECT_EQ(app.screen(), over);
  }
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"订单已支付", "支付地址无效，请稍后重试",
                                                        "支付地址无效，请稍后重试", "支付地址无效，请稍后重试"}));
  // None of these answers stored a payment address.
  EXPECT_FALSE(over->payUrl().has_value());

  // After a success, a transport failure opens the same address again.
  app.backend().answer("app/pay", ok({{"url", "http://127.0.0.1:1/p"}}));
  // A good answer opens the payment page and stores its address.
  app.tap("gotoPay:");
  app.runUntilIdle();
  // Popping back to the placed page gives the next tap a page to open from.
  nav()->popViewControllerAnimated(false);
  // With the server failing, the tap falls back to the stored address and opens it again.
  app.backend().setFault("app/pay", Fault::ServerError);
  app.tap("gotoPay:");
  app.runUntilIdle();
  auto pay = app.screenAs<shopping::PayWebView>();
  ASSERT_TRUE(pay) << app.outline();
  EXPECT_EQ(pay->urlStr(), "http://127.0.0.1:1/p");
}

TEST_F(OrderPlacedTest, HackerShowsItsToastAndTheLogin) {
  openPlaced();
  app.backend().answer("app/pay", Value{{"code", 0}, {"msg", "Hacker!"}});
  app.tap("gotoPay:");
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"Hacker!"});
  // Beyond the toast, this answer clears the saved login token and shows the login screen.
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
}

// These three screens get no data from the road. Opened bare, each must show its title and send no
// request.
TEST_F(OrderPlacedTest, TheScreensNothingOpensShowTheirTitles) {
  const std::pair<std::shared_ptr<screenparts::RootVC>, const char*> screens[] = {
      {std::make_shared<shopping::OrderSuccessVC>(), "订单成功"},
      {std::make_shared<shopping::EvaluateVC>(), "发表评价"},
      {std::make_shared<shopping::CashierDesk>(), "收银台"},
  };
  // Each screen is opened from the root and the stack is returned to the root before the next one.
  for (const auto& [screen, title] : screens) {
    open(screen);
    EXPECT_EQ(app.screen(), screen);
    EXPECT_EQ(screen->title(), title);
    // No request may have been recorded by the time the screen has opened.
    EXPECT_TRUE(app.requests().empty());
    backToRoot();
  }
}

}  // namespace
