// The order confirmation: what each opener sends, how the answer is shown, reloads and failures,
// and placing the order.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrderRoadScreenTest.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "logic/shopping/OrderOverModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "shell/LoginVC.h"
#include "shopping/AddressForm.h"
#include "shopping/ConfirmViews.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/OrderIsOverVC.h"
#include "testing/ViewLookup.h"

namespace {

using shopping::ConfirmorderVC;
using Fields = std::map<std::string, std::string>;

Value confirmSpec(const char* name, const char* value) { return Value{{"sp_name", name}, {"sp_value_name", value}}; }

Value confirmGoods(const char* name, const char* num, const char* price, Value specs) {
  return Value{{"goods_name", name},
               {"goods_num", num},
               {"goods_price", price},
               {"goods_image", "http://127.0.0.1:1/none.png"},
               {"goods_spec", std::move(specs)}};
}

// Two stores of two goods each.
Value confirmData(bool withSpecs = true) {
  const Value none = Value::array();
  return Value{{"address",
                {{"area_info", "河南省 郑州市 中牟县 "},
                 {"tel_phone", "13800138000"},
                 {"true_name", "张三"},
                 {"address", "一号路8号"}}},
               {"order_goods_price_total", "1234580.39"},
               {"cart",
                {{{"store_name", "甲店"},
                  {"goods_num_total", "3"},
                  {"goods_price_total", "12.5"},
                  {"goods",
                   {confirmGoods("大米", "1", "10.00",
                                 withSpecs ? Value{confirmSpec("重量", "5kg"), confirmSpec("产地", "东北")} : none),
                    confirmGoods("盐", "2", "1.25", none)}}},
                 {{"store_name", "乙店"},
                  {"goods_num_total", "2"},
                  {"goods_price_total", "1234567.89"},
                  {"goods",
                   {confirmGoods("菜籽油", "1", "1234567.00",
                                 withSpecs ? Value{confirmSpec("容量", "5L"), confirmSpec("", "x")} : none),
                    confirmGoods("花生", "1", "0.89", none)}}}}}};
}

Value placedAnswer(const Value& order) {
  return Value{{"code", 1}, {"msg", "下单成功"}, {"data", {{"order_goods_price_total", "12.50"}, {"order", order}}}};
}

class ConfirmScreenTest : public OrderRoadScreenTest {
 protected:
  std::shared_ptr<ConfirmorderVC> openConfirm(const std::string& cartIds = "", const std::string& goodsIds = "4",
                                              const std::string& goodsNum = "1", const std::string& paySn = "") {
    auto confirm = std::make_shared<ConfirmorderVC>();
    confirm->setCartIds(cartIds);
    confirm->setOrderIds("");
    confirm->setGoodsIds(goodsIds);
    confirm->setGoodsNum(goodsNum);
    confirm->setPay_sn(paySn);
    return open(confirm);
  }

  static std::vector<std::string> rowTexts(ui::TableView& table, int section, int row) {
    const auto ip = ui::IndexPath::forRow(row, section);
    table.scrollToRowAtIndexPath(ip, ui::TableViewScrollPosition::Top, false);
    auto cell = std::dynamic_pointer_cast<shopping::ConfirmTableViewCell>(table.cellForRowAtIndexPath(ip));
    if (!cell) return {};
    return {cell->shopName()->text(), cell->shopNum()->text(), cell->shopMoney()->text(),
            cell->shopKilogramp()->text()};
  }
};

// Each opener fills a different subset of the five texts, and the test checks that the
// confirmation request and the placing request both carry exactly the same five fields, with
// order_ids always empty.
TEST_F(ConfirmScreenTest, EachOpenerSendsItsTextsToTheConfirmationAndThePlacing) {
  struct Case {
    const char* opener;
    std::string cartIds, goodsIds, goodsNum, paySn;
  };
  const Case cases[] = {
      {"cart settlement", "11,12,", "", "", ""},
      {"buy-now", "", "4", "2", ""},
      {"buy-again", "", "", "", "8100000077"},
  };
  // These answers are set once before the loop and serve every case. The placing answer carries a
  // pay_sn, so each placing should reach the order-placed page.
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  app.backend().answer("app/order/index", placedAnswer({{{"pay_sn", "P1"}}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    // Clearing the requests here means that sent() and requestsTo() see only the requests made by
    // this case's opener.
    app.backend().clearRequests();
    auto confirm = openConfirm(c.cartIds, c.goodsIds, c.goodsNum, c.paySn);
    EXPECT_EQ(confirm->title(), "确认订单");
    const Fields expected{{"cart_ids", c.cartIds},
                          {"order_ids", ""},
                          {"goods_id", c.goodsIds},
                          {"goods_num", c.goodsNum},
                          {"pay_sn", c.paySn}};
    EXPECT_EQ(sent("app/goods/confirm"), std::vector<Fields>{expected});
    ASSERT_EQ(app.requestsTo("app/goods/confirm").size(), 1u);
    // The user id is checked apart from the five opener fields, against the demo account that the
    // fixture signs in with.
    EXPECT_EQ(app.requestsTo("app/goods/confirm")[0].fields.at("user_id"), demo::demoAccount().userId);

    // Tapping the place button is expected to resend the same five fields to app/order/index, not
    // the confirmation's answer.
    app.tap("subMitClick:");
    app.runUntilIdle();
    EXPECT_EQ(sent("app/order/index"), std::vector<Fields>{expected});
    EXPECT_TRUE(app.screenAs<shopping::OrderIsOverVC>()) << app.outline();
    // Popping back to the root means each case starts its own screen on a clean stack.
    backToRoot();
  }
}

TEST_F(ConfirmScreenTest, ShowsReceiverStoresGoodsSpecsAndTotals) {
  // Any code but 0 is a success.
  app.backend().answer("app/goods/confirm", Value{{"code", 2}, {"msg", ""}, {"data", confirmData()}});
  // The answer's code is 2. The screen still shows the success toast and fills every view from the
  // data.
  auto confirm = openConfirm();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"数据请求成功"});
  // The receiver's name and phone are joined with no separator. The address text is area_info,
  // which keeps its trailing space, followed directly by the street address.
  EXPECT_EQ(confirm->headTabView()->phoneNumLabel()->text(), "张三13800138000");
  EXPECT_EQ(confirm->headTabView()->addressTextView()->text(), "河南省 郑州市 中牟县 一号路8号");
  // The bottom bar shows the currency sign, the order total exactly as sent, and 元. Here that
  // total is 12.5 + 1234567.89 = 1234580.39, the sum of the two stores.
  EXPECT_EQ(confirm->bootmMoney()->text(), "\uFFE51234580.39元");
  // addressStr keeps only area_info, trailing space included, and not the street part.
  EXPECT_EQ(confirm->addressStr(), "河南省 郑州市 中牟县 ");

  auto table = confirm->confirmTableView();
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  // Each shown spec is written as name:value followed by ten spaces. A goods with two specs
  // therefore ends with ten trailing spaces after its second spec.
  const std::string ten(10, ' ');
  EXPECT_EQ(rowTexts(*table, 0, 0),
            (std::vector<std::string>{"大米", "X1", "\uFFE510.00", "重量:5kg" + ten + "产地:东北" + ten}));
  // A goods with an empty spec list shows an empty spec label, not spaces.
  EXPECT_EQ(rowTexts(*table, 0, 1), (std::vector<std::string>{"盐", "X2", "\uFFE51.25", ""}));
  // The oil's second spec has an empty name, and it is left out. Only the capacity spec shows,
  // even though the goods has two entries.
  EXPECT_EQ(rowTexts(*table, 1, 0), (std::vector<std::string>{"菜籽油", "X1", "\uFFE51234567.00", "容量:5L" + ten}));
  EXPECT_EQ(rowTexts(*table, 1, 1), (std::vector<std::string>{"花生", "X1", "\uFFE50.89", ""}));

  struct Section {
    const char* store;
    const char* count;
    const char* money;
  };
  // Store totals are shown with two decimals. The first store's "12.5" becomes ￥12.50, while the
  // second store's already two-decimal total is unchanged.
  const Section sections[] = {{"甲店", "商品共3件，合计：", "\uFFE512.50"},
                              {"乙店", "商品共2件，合计：", "\uFFE51234567.89"}};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    auto header = confirm->viewForHeader(*table, s);
    // Each header is 45 points high and contains a fill of the grey strip colour.
    EXPECT_EQ(header->frame().size.height, 45);
    EXPECT_TRUE(shoptest::findFill(*header, ui::Color::fromRGB255(219, 223, 224)));
    auto name = shoptest::findKind<ui::Label>(*header);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), sections[s].store);
    EXPECT_EQ(name->textColor(), ui::Color::fromRGB255(99, 100, 101));
    // headView() returns the header most recently built, so after each viewForHeader call it is
    // that same header.
    EXPECT_EQ(confirm->headView(), header);
    auto footer = std::dynamic_pointer_cast<shopping::SectionFooterView>(confirm->viewForFooter(*table, s));
    EXPECT_EQ(footer->shopNum()->text(), sections[s].count);
    EXPECT_EQ(footer->shopMoeny()->text(), sections[s].money);
  }

  // A reload after an address save: rows that showed options show none when the goods has none.
  app.backend().answer("app/goods/confirm", ok(confirmData(false)));
  // Posting the address-changed notification makes the screen ask for the confirmation again,
  // which gives two requests in all.
  sys::NotificationCenter::defaultCenter().post(shopping::kAddressChangedNotification);
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/goods/confirm").size(), 2u);
  // A reload replaces the rows' specs. Rows that showed options before now show an empty label
  // because the new answer has none.
  EXPECT_EQ(rowTexts(*table, 0, 0)[3], "");
  EXPECT_EQ(rowTexts(*table, 1, 0)[3], "");
}

TEST_F(ConfirmScreenTest, TableAndSectionLayout) {
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  auto confirm = openConfirm();
  const ui::Rect screen = ui::Screen::mainBounds();
  auto table = confirm->confirmTableView();
  EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
  // The table sits between a 64-point top bar and a 50-point bottom bar. On a 568-point-high
  // screen, its height is 568 - 64 - 50 = 454.
  EXPECT_EQ(table->frame(), ui::Rect(0, 64, screen.width(), screen.height() - 64 - 50));
  EXPECT_EQ(table->backgroundColor(), ui::Color::white());
  EXPECT_EQ(table->tableHeaderView(), confirm->headTabView());
  // Rows are 77 high, headers 45 and footers 40. Section 1 is measured here, so the sizes hold
  // past the first section.
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 1)).height(), 77);
  EXPECT_EQ(table->rectForHeaderInSection(1).height(), 45);
  EXPECT_EQ(table->rectForFooterInSection(1).height(), 40);

  auto header = confirm->viewForHeader(*table, 1);
  EXPECT_EQ(header->frame(), ui::Rect(0, 0, screen.width(), 45));
  EXPECT_EQ(header->backgroundColor(), ui::Color::white());
  // The header holds exactly three subviews: the grey strip, the shop icon and the store name.
  ASSERT_EQ(header->subviews().size(), 3u);
  auto strip = shoptest::findFill(*header, ui::Color::fromRGB255(219, 223, 224));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frame(), ui::Rect(0, 0, screen.width(), 5));
  auto icon = shoptest::findImage(*header, "店铺");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->image().name(), "店铺");
  // The icon starts at y 18, which is below the 5-point grey strip at the header's top.
  EXPECT_EQ(icon->frame().origin, (ui::Point{16, 18}));
  auto name = shoptest::findLabel(*header, "乙店");
  ASSERT_TRUE(name);
  // The name label runs from x 45 to the right edge, 30 high, in the 14-point system font.
  EXPECT_EQ(name->frame(), ui::Rect(45, 11, screen.width() - 45, 30));
  EXPECT_EQ(name->font(), ui::Font::systemFont(14));

  // The payment type in the table's footer only writes its log line.
  sys::clearLoggedLines();
  app.backend().clearRequests();
  app.tap("paryMoneyClick");
  app.runUntilIdle();
  const auto lines = sys::loggedLines();
  // Tapping the payment type only logs its name. It sends nothing and stays on the confirmation
  // screen.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "银联支付"), lines.end());
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(app.screen(), confirm);
}

TEST_F(ConfirmScreenTest, ARefusedReloadKeepsTheTableAndAnEmptyAnswerShowsNone) {
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  auto confirm = openConfirm();
  auto table = confirm->confirmTableView();
  app.clearToasts();

  // Code 0 means refused. The failure toast is shown and the screen's data and table keep the
  // previous answer.
  app.backend().answer("app/goods/confirm", Value{{"code", 0}, {"msg", "缺货"}});
  confirm->sendRequestData();
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"数据请求失败，请稍后再试"});
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(confirm->dataArray().size(), 2u);
  EXPECT_EQ(rowTexts(*table, 1, 1)[0], "花生");

  // A transport failure: the request layer's toast, the table as it was.
  app.clearToasts();
  // The fault is cleared right after the reload, so later answers in this test get through. The
  // request layer shows a single toast of its own.
  app.backend().setFault("app/goods/confirm", shoptest::FakeBackend::Fault::ServerError);
  confirm->sendRequestData();
  app.runUntilIdle();
  app.backend().clearFaults();
  EXPECT_EQ(app.toastTexts().size(), 1u);
  EXPECT_EQ(table->numberOfSections(), 2);
  // The per-section state list keeps both entries after the failure, matching the unchanged table.
  EXPECT_EQ(confirm->sectionStateArray().size(), 2u);
  EXPECT_EQ(rowTexts(*table, 1, 1)[0], "花生");

  // These are three empty shapes: a bare array, an empty cart, and a store with no goods list. In
  // each case the table's sections must match dataArray and no row may be shown.
  for (const Value& data :
       {Value::array(), Value{{"cart", Value::array()}}, Value{{"cart", {{{"store_name", "空"}}}}}}) {
    SCOPED_TRACE(data.dump());
    app.backend().answer("app/goods/confirm", ok(data));
    confirm->sendRequestData();
    app.runUntilIdle();
    EXPECT_EQ(table->numberOfSections(), static_cast<int>(confirm->dataArray().size()));
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(table->visibleCells().empty());
  }
  // After the empty answers, the receiver label is blank because no address came back.
  EXPECT_EQ(confirm->headTabView()->phoneNumLabel()->text(), "");
}

TEST_F(ConfirmScreenTest, WithoutANetworkNothingIsSentAndTheTableStays) {
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  auto confirm = openConfirm();
  app.clearToasts();
  app.backend().clearRequests();
  // With no network, both the reload and the placing are stopped before sending. Each one shows
  // the no-response toast, giving two identical toasts.
  core::NetworkPresence::setNoNetwork(true);
  confirm->sendRequestData();
  app.tap("subMitClick:");
  app.runUntilIdle();
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务器无响应，请稍后重试", "服务器无响应，请稍后重试"}));
  EXPECT_EQ(confirm->confirmTableView()->numberOfSections(), 2);
  EXPECT_EQ(app.screen(), confirm);
}

TEST_F(ConfirmScreenTest, TheChangeAddressButtonIsShownButIgnoresTouches) {
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  auto confirm = openConfirm();
  auto button = confirm->headTabView()->changeAddressBtn();
  EXPECT_FALSE(button->isHidden());
  // The button is visible and wired to changeAddressBtnClick:, yet the tap below leaves the
  // confirmation on top.
  EXPECT_EQ(button->actionsForEvents(ui::ControlEvent::TouchUpInside),
            std::vector<std::string>{"changeAddressBtnClick:"});
  app.tap(button);
  app.runUntilIdle();
  EXPECT_EQ(app.screen(), confirm);
}

TEST_F(ConfirmScreenTest, PlacingOpensTheOrderPlacedPageOnlyWithAPaySerialNumber) {
  struct Case {
    const char* name;
    Value answer;
    std::vector<std::string> toasts;
    bool placed, login;
  };
  // The placed page opens only for code 1 with a pay_sn in the orders. Code 1 without a pay_sn
  // shows the answer's msg as a toast. Code 0 and code 2 show no toast here, and the "Hacker!" msg
  // leads to the login screen instead.
  const Case cases[] = {
      {"several orders", placedAnswer({{{"pay_sn", "P1"}}, {{"pay_sn", "P2"}}}), {}, true, false},
      {"no pay_sn", placedAnswer({{{"order_id", "1"}}}), {"下单成功"}, false, false},
      {"no orders", placedAnswer(Value::array()), {"下单成功"}, false, false},
      {"refused", Value{{"code", 0}, {"msg", "库存不足"}}, {}, false, false},
      {"code 2", Value{{"code", 2}, {"msg", "处理中"}, {"data", {{"order", {{{"pay_sn", "P"}}}}}}}, {}, false, false},
      {"Hacker!", Value{{"code", 0}, {"msg", "Hacker!"}}, {}, false, true},
  };
  app.backend().answer("app/goods/confirm", ok(confirmData()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a fresh confirmation, because backToRoot at the end of the loop removes the
    // last one.
    auto confirm = openConfirm();
    app.backend().answer("app/order/index", c.answer);
    app.clearToasts();
    app.tap("subMitClick:");
    app.runUntilIdle();
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    if (c.login) {
      // The forced sign-out clears the saved token, and the login screen is pushed above the
      // confirmation, which stays next below it.
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
      EXPECT_EQ(nav()->viewControllers().back(), confirm);
      break;  // the login screen is on top from here on
    }
    auto over = app.screenAs<shopping::OrderIsOverVC>();
    EXPECT_EQ(over != nullptr, c.placed) << app.outline();
    if (over) {
      auto model = over->orderOverModel();
      // With two orders, the placed page takes the pay_sn of the last one, P2. The total comes
      // from the placing answer, and the receiver and address come from the confirmation data.
      EXPECT_EQ(model->pay_sn(), "P2");
      EXPECT_EQ(model->order_goods_price_total(), "12.50");
      EXPECT_EQ(model->userName_phone(), "张三13800138000");
      EXPECT_EQ(model->user_address(), "河南省 郑州市 中牟县 一号路8号");
      auto stack = nav()->viewControllers();
      // The confirmation stays directly beneath the placed page on the navigation stack.
      EXPECT_EQ(stack[stack.size() - 2], confirm);
    } else {
      EXPECT_EQ(app.screen(), confirm);
    }
    backToRoot();
  }
}

}  // namespace
