// The goods detail page: the address request and its answers, the link rule, back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GoodsScreenTest.h"
#include "catalogue/ShopingDetailsVC.h"
#include "demo/CatalogueData.h"
#include "logic/core/net/NetworkPresence.h"
#include "shell/LoginVC.h"
#include "shopping/ConfirmorderVC.h"

namespace {

using catalogue::ShopingDetailsVC;
using Fields = std::map<std::string, std::string>;

class GoodsDetailTest : public GoodsScreenTest {
 protected:
  std::string origin() { return "http://" + app.backend().host(); }
  std::shared_ptr<ShopingDetailsVC> openDetail(const std::string& goodsId) {
    auto detail = std::make_shared<ShopingDetailsVC>();
    detail->setGoods_commonid(goodsId);
    return open(detail);
  }
  std::shared_ptr<ui::ViewController> top() { return app.screen(); }
  // Counts the screens on the top screen's navigation stack, so the tests can check that following
  // a link leaves nothing pushed.
  size_t stackSize() { return top()->navigationController()->viewControllers().size(); }
};

TEST_F(GoodsDetailTest, LoadsTheAddressTheBackEndGivesWithHttpInFront) {
  auto detail = openDetail("4");
  // Opening the page sends exactly one detail_url request, and its only field is goods_id.
  EXPECT_EQ(sent("app/goods/detail_url"), (std::vector<Fields>{{{"goods_id", "4"}}}));
  const auto* goods = demo::findCatalogueGoods("4");
  // The address carries the page key of the signed-in account.
  EXPECT_EQ(detail->goods_detail_url(), demo::detailPageUrl(*goods, origin(), demo::demoAccount().pageKey));
  auto web = detail->goodsDetails();
  EXPECT_EQ(web->request().url, detail->goods_detail_url());
  EXPECT_EQ(web->page().title, goods->goods_name);
  // The web view neither bounces nor scales the page to fit, and the navigation bar is hidden
  // while the page shows.
  EXPECT_FALSE(web->scrollView()->bounces());
  EXPECT_FALSE(web->scalesPageToFit());
  EXPECT_EQ(detail->title(), "商品详情");
  EXPECT_TRUE(detail->navigationController()->isNavigationBarHidden());

  // The page's buy-now link opens the order confirmation over the page.
  EXPECT_FALSE(ui::test::tapLink(*web, "立即购买"));  // not loaded
  // Once the run loop settles, the confirmation screen is on top for goods 4 with a quantity of 1,
  // pushed with the bottom bar hidden.
  app.runUntilIdle();
  auto confirm = app.screenAs<shopping::ConfirmorderVC>();
  ASSERT_TRUE(confirm) << app.outline();
  EXPECT_EQ(confirm->goodsIds(), "4");
  EXPECT_EQ(confirm->goodsNum(), "1");
  EXPECT_TRUE(confirm->hidesBottomBarWhenPushed());
  auto stack = confirm->navigationController()->viewControllers();
  // The detail page is second from the top, so the confirmation was pushed on top of it and did
  // not replace it.
  EXPECT_EQ(stack[stack.size() - 2], detail);
}

TEST_F(GoodsDetailTest, LinkRule) {
  struct Case {
    std::string url;
    bool loads;
    const char* goodsIds;  // nullptr: nothing opens
    const char* goodsNum;
  };
  // Addresses that contain super_key load normally and open nothing. For any other address the
  // query is read by position, whatever the parameter names: the first value gives the goods ids
  // and the second the quantity, so "goods_id=12&num=3&x=9" gives 12 and 3, and text after a
  // second question mark is dropped. Both values must be positive whole decimal numbers that fit;
  // a missing, empty, zero, negative, non-digit, percent-escaped or overlong value opens nothing.
  // Non-web schemes open nothing, and no address of this kind loads.
  const Case cases[] = {
      {"http://shop.example/goods?id=1&super_key=abc", true, nullptr, nullptr},
      {"http://shop.example/super_key/page.html", true, nullptr, nullptr},
      {"http://shop.example/buy?a=12&b=3", false, "12", "3"},
      {"https://shop.example/buy?goods_id=12&num=3&x=9", false, "12", "3"},
      {"http://shop.example/buy?a=12&b=3?c=4", false, "12", "3"},
      {"HTTP://shop.example/buy?a=5&b=1", false, "5", "1"},
      {"http://shop.example/buy", false, nullptr, nullptr},
      {"http://shop.example/buy?a=12", false, nullptr, nullptr},
      {"http://shop.example/buy?a12&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=12&b", false, nullptr, nullptr},
      {"http://shop.example/buy?a=&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=0&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=12&b=-3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=12x&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=1%32&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?a=99999999999999999999&b=3", false, nullptr, nullptr},
      {"http://shop.example/buy?", false, nullptr, nullptr},
      {"tel:10086?a=1&b=2", false, nullptr, nullptr},
      {"javascript:buy?a=1&b=2", false, nullptr, nullptr},
      {"about:blank", false, nullptr, nullptr},
  };
  auto detail = openDetail("1");
  auto web = detail->goodsDetails();
  const size_t baseStack = stackSize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::string url = c.url;
    if (url.rfind("http://shop.example", 0) == 0) url.replace(0, 19, origin());
    const bool allowed = ui::test::webNavigate(web, url);
    app.runUntilIdle();
    EXPECT_EQ(allowed, c.loads);
    auto confirm = app.screenAs<shopping::ConfirmorderVC>();
    // A confirmation screen opens exactly in the cases that name goods ids.
    EXPECT_EQ(confirm != nullptr, c.goodsIds != nullptr) << app.outline();
    if (confirm) {
      EXPECT_EQ(confirm->goodsIds(), c.goodsIds);
      EXPECT_EQ(confirm->goodsNum(), c.goodsNum);
      // Buy-now fills in only the goods ids and the quantity; the cart, order and pay fields stay
      // empty.
      EXPECT_EQ(confirm->cartIds(), "");
      EXPECT_EQ(confirm->orderIds(), "");
      EXPECT_EQ(confirm->pay_sn(), "");
      confirm->navigationController()->popViewControllerAnimated(false);
    }
    // Each case has to leave the stack as it found it, after any confirmation has been popped.
    EXPECT_EQ(stackSize(), baseStack);
  }
}

TEST_F(GoodsDetailTest, AnAddressWithoutTheMarkerIsABuyNowOnItsFirstLoad) {
  // Here the address has no super_key and no scheme. On its first load it goes through the link
  // rule like any other address, so goods_id=8&num=2 opens the confirmation for goods 8 with a
  // quantity of 2 straight away.
  app.backend().answer("app/goods/detail_url", ok({{"goods_detail_url", "shop.example/buy?goods_id=8&num=2"}}));
  openDetail("8");
  auto confirm = app.screenAs<shopping::ConfirmorderVC>();
  ASSERT_TRUE(confirm) << app.outline();
  EXPECT_EQ(confirm->goodsIds(), "8");
  EXPECT_EQ(confirm->goodsNum(), "2");
}

// stays means the detail page is still the top screen afterwards, and login means the login screen
// appeared.
struct DetailAnswerCase {
  const char* name;
  Value answer;
  shoptest::FakeBackend::Fault fault;
  std::vector<std::string> toasts;
  bool stays, login;
};

void PrintTo(const DetailAnswerCase& c, std::ostream* os) { *os << c.name; }

class DetailAnswerTest : public GoodsDetailTest, public ::testing::WithParamInterface<DetailAnswerCase> {};

TEST_P(DetailAnswerTest, AnswersThatCloseThePageOrAskForLogin) {
  const DetailAnswerCase& c = GetParam();
  app.backend().answer("app/goods/detail_url", c.answer);
  app.backend().setFault("app/goods/detail_url", c.fault);
  auto nav = app.screen()->navigationController();
  auto detail = std::make_shared<ShopingDetailsVC>();
  detail->setGoods_commonid("2");
  app.clearToasts();
  // The page is pushed by hand with the toasts already cleared, so the checks see only what this
  // one answer causes.
  nav->pushViewController(detail, true);
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), c.toasts);
  EXPECT_EQ(nav->topViewController() == detail, c.stays) << app.outline();
  EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
  // Only the login screen, when it comes, clears the sign-in.
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().token().is_null(), c.login);
}

using DetailFault = shoptest::FakeBackend::Fault;
// A msg of exactly "Hacker", with no exclamation mark, keeps the page, opens login and clears the
// token without any toast, while "Hacker!" is shown as an ordinary toast and closes the page. A
// code 0 answer, code "1" sent as text, data without an address and an empty address each show
// their msg and close the page. A server error shows two toasts and closes it too.
INSTANTIATE_TEST_SUITE_P(
    Answers, DetailAnswerTest,
    ::testing::Values(
        DetailAnswerCase{"Hacker", {{"code", 0}, {"msg", "Hacker"}}, DetailFault::None, {}, true, true},
        DetailAnswerCase{"HackerMark", {{"code", 0}, {"msg", "Hacker!"}}, DetailFault::None, {"Hacker!"}, false, false},
        DetailAnswerCase{
            "CodeZero", {{"code", 0}, {"msg", "商品已下架"}}, DetailFault::None, {"商品已下架"}, false, false},
        DetailAnswerCase{"CodeOneAsText",
                         {{"code", "1"}, {"msg", "文本"}, {"data", {{"goods_detail_url", "a/b?super_key=1"}}}},
                         DetailFault::None,
                         {"文本"},
                         false,
                         false},
        DetailAnswerCase{"CodeOneWithoutAddress",
                         {{"code", 1}, {"msg", "没有地址"}, {"data", Value::array()}},
                         DetailFault::None,
                         {"没有地址"},
                         false,
                         false},
        DetailAnswerCase{"CodeOneWithAnEmptyAddress",
                         {{"code", 1}, {"msg", "空"}, {"data", {{"goods_detail_url", ""}}}},
                         DetailFault::None,
                         {"空"},
                         false,
                         false},
        DetailAnswerCase{
            "ServerError", nullptr, DetailFault::ServerError, {"请求失败", "服务器无响应，请稍后再试"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsDetailTest, WithoutANetworkThePageStaysEmpty) {
  // With no network the screen sends no request and shows a single toast; the page stays on top
  // and the web view never gets a request.
  core::NetworkPresence::setNoNetwork(true);
  auto detail = openDetail("3");
  EXPECT_TRUE(app.requestsTo("app/goods/detail_url").empty());
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"服务器无响应，请稍后再试"});
  EXPECT_EQ(app.screen(), detail);
  EXPECT_TRUE(detail->goodsDetails()->request().url.empty());
}

TEST_F(GoodsDetailTest, BackStepsThroughThePagesFirst) {
  auto detail = openDetail("5");
  auto web = detail->goodsDetails();
  // Following a link inside the page changes the web view's title, and tapLink returns true
  // because the page has already loaded.
  ASSERT_TRUE(ui::test::tapLink(*web, "规格参数"));
  app.runUntilIdle();
  EXPECT_EQ(web->page().title, "规格参数");

  // The first back tap goes back through the web view's history, so the detail page stays and
  // shows the goods name again. Only the second back tap leaves the screen.
  app.tap("backButton");
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), detail);
  EXPECT_EQ(web->page().title, demo::findCatalogueGoods("5")->goods_name);

  app.tap("backButton");
  app.runUntilIdle();
  EXPECT_NE(app.screen(), detail);
}

}  // namespace
