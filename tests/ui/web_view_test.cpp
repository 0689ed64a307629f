/*
 * Drives a WebView against a local HTTP server that serves a payment page and a detail page, with
 * a delegate that logs each navigation decision, start, finish and failure. The fixture starts the
 * server on loopback in SetUp and stops it in TearDown, and settle runs the main run loop until it
 * is idle so that loads finish before the checks. Tests cover the order of delegate calls, back
 * and forward history, a refused return link, a tel: link that prompts a call instead of loading,
 * a failed load, HTML strings with a base URL, and the outline of links.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <optional>

#include "platform/ui/Application.h"
#include "platform/ui/Outline.h"
#include "platform/ui/WebView.h"
#include "tests/net/Loopback.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using uitest::Log;

// A payment page's delegate: refuses the return page, allows everything else.
class PayPage : public ui::WebViewDelegate {
 public:
  bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& r, ui::WebViewNavigationType t) override {
    // Any URL containing /Return/success is refused; everything else is allowed, tel: addresses
    // included.
    bool allow = r.relativeString().find("/Return/success") == std::string::npos;
    log.push_back("should " + r.relativeString() + " " + ui::navigationTypeText(t) + (allow ? " yes" : " no"));
    return allow;
  }
  void webViewDidStartLoad(ui::WebView&) override { log.push_back("start"); }
  void webViewDidFinishLoad(ui::WebView& w) override { log.push_back("finish " + w.page().title); }
  void didFailLoadWithError(ui::WebView&, const std::string&) override { log.push_back("fail"); }
  Log log;
};

class WebViewTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    server.set_socket_options([](socket_t sock) {
      int one = 1;
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // SO_REUSEADDR lets each test's server bind again while sockets from the previous one
      // linger; TCP_NODELAY sends small responses at once.
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    });
    server.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
    server.Get("/pay", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><head><title>订单支付</title><script>var x = 1;</script></head><body>"
          "<p>应付金额 <b>12.50</b> 元</p>"
          "<a href=\"detail?id=3\">订单详情</a> <a href=\"/index.php/app/Return/success\">完成</a>"
          "<a href=\"tel:4001234567\">客服电话</a></body></html>",
          "text/html; charset=utf-8");
    });
    server.Get("/detail", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><head><title>订单详情</title></head><body>商品 x 1</body></html>", "text/html");
    });
    serving.emplace(server);
    base = serving->url();
    web = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 500});
    web->setDelegate(page);
  }
  void TearDown() override {
    // The server is stopped before the base fixture tears down.
    serving.reset();
    UiTest::TearDown();
  }
  // A fatal failure here returns only from settle, not from the test that calls it.
  void settle() { ASSERT_TRUE(sys::RunLoop::main().runUntilIdle(5.0)); }

  httplib::Server server;
  std::optional<nettest::Loopback> serving;
  std::string base;
  std::shared_ptr<PayPage> page = std::make_shared<PayPage>();
  std::shared_ptr<ui::WebView> web;
};

TEST_F(WebViewTest, EveryNavigationIsAskedForAndHistoryGoesBack) {
  web->loadRequest(base + "/pay");
  settle();
  EXPECT_EQ(page->log, (Log{"should " + base + "/pay other yes", "start", "finish 订单支付"}));
  // Script and title contents are left out of the page text. The relative href detail?id=3
  // resolves against /pay to /detail?id=3, and the tel: link counts as the third link.
  EXPECT_EQ(web->page().text, "应付金额 12.50 元 订单详情 完成客服电话");
  ASSERT_EQ(web->page().links.size(), 3u);
  EXPECT_EQ(web->page().links[0].href, base + "/detail?id=3");
  EXPECT_EQ(web->page().links[1].href, base + "/index.php/app/Return/success");
  EXPECT_FALSE(web->canGoBack());

  page->log.clear();
  ASSERT_TRUE(ui::test::tapLink(*web, "订单详情"));
  settle();
  EXPECT_EQ(page->log, (Log{"should " + base + "/detail?id=3 linkClicked yes", "start", "finish 订单详情"}));
  EXPECT_TRUE(web->canGoBack());

  page->log.clear();
  web->goBack();
  settle();
  // Going back is asked for as a backForward navigation and leaves the detail page ahead in
  // history.
  EXPECT_EQ(page->log, (Log{"should " + base + "/pay backForward yes", "start", "finish 订单支付"}));
  EXPECT_FALSE(web->canGoBack());
  EXPECT_TRUE(web->canGoForward());
  EXPECT_EQ(web->request().relativeString(), base + "/pay");
}

TEST_F(WebViewTest, ARefusedNavigationAndACallAddressLoadNothing) {
  web->loadRequest(base + "/pay");
  settle();
  page->log.clear();

  // tapLink returns false for the refused link. The tel: link is allowed but starts no load, so
  // neither link adds to history, and it only records a call prompt.
  EXPECT_FALSE(ui::test::tapLink(*web, "完成"));
  EXPECT_TRUE(ui::test::tapLink(*web, "客服电话"));
  settle();
  EXPECT_EQ(page->log, (Log{"should " + base + "/index.php/app/Return/success linkClicked no",
                            "should tel:4001234567 linkClicked yes"}));
  EXPECT_EQ(web->request().relativeString(), base + "/pay");
  EXPECT_EQ(web->historyURLs().size(), 1u);
  ASSERT_EQ(ui::Application::shared().callPrompts().size(), 1u);
  EXPECT_NE(ui::Application::shared().callPrompts()[0].find("4001234567"), std::string::npos);
}

TEST_F(WebViewTest, AFailedLoadIsReportedAndHTMLTextLoadsWithItsBase) {
  // /missing has no handler on the server, so the load ends in a fail call.
  web->loadRequest(base + "/missing");
  settle();
  EXPECT_EQ(page->log.back(), "fail");
  EXPECT_FALSE(web->lastError().empty());

  page->log.clear();
  web->loadHTMLString("<title>t</title><a href='/pay'>去支付</a>", base + "/");
  settle();
  // The HTML string is asked for under its base URL, and /pay in it resolves against that base.
  EXPECT_EQ(page->log, (Log{"should " + base + "/ other yes", "start", "finish t"}));
  EXPECT_EQ(web->page().links.at(0).href, base + "/pay");
}

TEST_F(WebViewTest, OutlineShowsTheTitleAndNumberedLinksThatCanBeTapped) {
  web->loadRequest(base + "/pay");
  settle();
  auto items = ui::outlineItems(*web);
  auto links = ui::actionableItems(items);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(items[0].texts.at(0), "订单支付");
  // Outline links are numbered from 1 and show their text and their resolved URL.
  EXPECT_EQ(links[0].line(), "  [1] Link \"订单详情\" " + base + "/detail?id=3");
  links[0].activate();
  settle();
  EXPECT_EQ(web->page().title, "订单详情");
}

}  // namespace
