// The payment page: what it loads, the return-page rule, back, and its log lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrderRoadScreenTest.h"
#include "demo/OrderRoadDemo.h"
#include "logic/core/Config.h"
#include "platform/foundation/Log.h"
#include "platform/ui/WebView.h"
#include "shopping/PayWebView.h"

namespace {

using shopping::PayWebView;

class PayPageTest : public OrderRoadScreenTest {
 protected:
  // A page of the demo back end that exists (its goods page).
  std::string somePage() { return "http://" + app.backend().host() + "/demo/goods/detail?goods_id=1&super_key=1"; }
  std::string returnAddress() { return "http://" + core::Config::shared().webHost() + demo::kPayReturnPath; }

  std::shared_ptr<PayWebView> openPay(const std::string& url) {
    // Two screens below it, so that closing to the root is told apart from one pop.
    open(std::make_shared<screenparts::RootVC>());
    auto pay = std::make_shared<PayWebView>();
    pay->setUrlStr(url);
    return open(pay);
  }
};

TEST_F(PayPageTest, TheExactReturnAddressClosesToTheRootAndNearMissesLoad) {
  const std::string exact = returnAddress();
  const std::string nearMisses[] = {exact + "?result=1", exact + "#done", exact + "/", "https" + exact.substr(4),
                                    "http://" + core::Config::shared().webHost() + "/index.php/app/return/success"};
  for (const std::string& url : nearMisses) {
    SCOPED_TRACE(url);
    auto pay = openPay(somePage());
    EXPECT_TRUE(ui::test::webNavigate(pay->payWebView(), url));
    app.runUntilIdle();
    EXPECT_EQ(app.screen(), pay);
    EXPECT_EQ(pay->payWebView()->request().url, url);
    backToRoot();
  }

  auto pay = openPay(somePage());
  EXPECT_EQ(pay->title(), "支付");
  EXPECT_FALSE(pay->payWebView()->scrollView()->bounces());
  EXPECT_FALSE(pay->payWebView()->scalesPageToFit());
  EXPECT_EQ(pay->payWebView()->request().url, somePage());
  EXPECT_FALSE(ui::test::webNavigate(pay->payWebView(), exact));
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), root_);
  EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PayPageTest, LoadsOnlyWebAddressesOfSixCharactersOrMore) {
  struct Case {
    std::string url;
    bool loads;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1", true},  // nothing listens there: refused at once, on the machine
      {"http:x", false},             // six characters, but no host
      {"http://", false},
      {"http:", false},
      {"", false},
      {"ftp://127.0.0.1/pay", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto pay = openPay(c.url);
    EXPECT_EQ(pay->payWebView()->request().url, c.loads ? c.url : "");
    backToRoot();
  }
  // Without an address, an HTML text of six characters or more is shown instead.
  auto html = std::make_shared<PayWebView>();
  html->setHtmlStr("<html><head><title>收银台</title></head></html>");
  open(html);
  app.runUntilIdle();
  EXPECT_EQ(html->payWebView()->page().title, "收银台");
  backToRoot();

  // Links to other schemes are refused too.
  auto pay = openPay(somePage());
  EXPECT_FALSE(ui::test::webNavigate(pay->payWebView(), "tel:10086"));
  EXPECT_FALSE(ui::test::webNavigate(pay->payWebView(), "javascript:pay()"));
  EXPECT_EQ(pay->payWebView()->request().url, somePage());
}

TEST_F(PayPageTest, BackWalksTheWebHistoryThenClosesToTheRoot) {
  auto pay = openPay(somePage());
  auto web = pay->payWebView();
  ASSERT_TRUE(ui::test::tapLink(*web, "规格参数"));
  app.runUntilIdle();
  EXPECT_EQ(web->page().title, "规格参数");

  app.tap("leftNavBtn");
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), pay);
  EXPECT_EQ(web->request().url, somePage());

  app.tap("leftNavBtn");
  EXPECT_EQ(app.screen(), root_);
}

TEST_F(PayPageTest, LogLinesCarryNoQuery) {
  sys::clearLoggedLines();
  openPay("http://" + app.backend().host() + "/demo/pay/page?pay_sn=123&sign=secret");
  const auto lines = sys::loggedLines();
  const std::string expected = "request.URL.relativeString:http://" + app.backend().host() + "/demo/pay/page";
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
  for (const auto& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
