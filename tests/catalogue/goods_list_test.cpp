// The goods list and search: request parameters, ordering, paging, rows, add-to-cart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GoodsScreenTest.h"
#include "catalogue/CompositeCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/PullRefresh.h"
#include "shell/LoginVC.h"

namespace {

using catalogue::CompositeVC;
using Fields = std::map<std::string, std::string>;
using Request = shoptest::FakeBackend::Request;
using Response = shoptest::FakeBackend::Response;

// One goods entry as the back end sends it.
Value goods(int n) {
  // The sales count is n * 3 and is sent as text, and the price is n followed by ".50", so goods 2
  // gives "2.50" and sales "6".
  return Value{{"goods_id", std::to_string(n)},
               {"goods_name", "商品" + std::to_string(n)},
               {"goods_price", std::to_string(n) + ".50"},
               {"goods_salenum", std::to_string(n * 3)},
               {"goods_image", "http://127.0.0.1:1/none.png"},
               {"store_name", "店"}};
}

// Pages of `size` goods numbered from 1 up to `total`.
Response pagedGoods(const Request& r, int total, int size = 20) {
  // Page p holds goods (p - 1) * size + 1 up to min(total, p * size). With total 100 and size 20,
  // page 4 holds 61 to 80; with total 20, page 2 is empty because 21 > 20. The answer carries no
  // page field.
  const int page = std::stoi(r.fields.at("page"));
  Value list = Value::array();
  for (int n = (page - 1) * size + 1; n <= std::min(total, page * size); ++n) list.push_back(goods(n));
  return Value{{"code", 1}, {"msg", ""}, {"data", {{"goods_list", list}}}};
}

class GoodsListTest : public GoodsScreenTest {
 protected:
  // The keyword and the class id are set before the screen opens, so its first request already
  // carries them.
  std::shared_ptr<CompositeVC> openList(const std::string& keyword, const std::string& gcId) {
    auto list = std::make_shared<CompositeVC>();
    list->setGoods_name(keyword);
    list->setGc_id(gcId);
    return open(list);
  }
  void serveGoods(int total) {
    // Each call replaces the handler, so calling it partway through a test changes the answers
    // from then on, as the empty-pages test does with serveGoods(0).
    app.backend().on("app/goods/more", [total](const Request& r) { return pagedGoods(r, total); });
  }
};

TEST_F(GoodsListTest, FirstRequestCarriesTheOpenersKeywordOrClass) {
  struct Case {
    std::string keyword, gcId;
    Fields expected;
  };
  // An empty keyword or class id leaves its key out of the request entirely, and page_num is
  // always 20.
  const Case cases[] = {
      {"", "", {{"page", "1"}, {"page_num", "20"}}},
      {"大米", "", {{"page", "1"}, {"page_num", "20"}, {"goods_name", "大米"}}},
      {"", "12", {{"page", "1"}, {"page_num", "20"}, {"gc_id", "12"}}},
      {"油", "11", {{"page", "1"}, {"page_num", "20"}, {"goods_name", "油"}, {"gc_id", "11"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword + "/" + c.gcId);
    app.backend().clearRequests();
    auto list = openList(c.keyword, c.gcId);
    EXPECT_EQ(sent("app/goods/more"), std::vector<Fields>{c.expected});
    // The search field starts out holding the keyword the list was opened with.
    EXPECT_EQ(list->searchTextField()->text(), c.keyword);
    EXPECT_TRUE(list->navigationController()->isNavigationBarHidden());
    list->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(GoodsListTest, SearchDropsTheClassForGoodAndKeepsTheOrdering) {
  serveGoods(3);
  openList("", "12");
  // This first price tap sets order_by_price to 2, which the later search has to keep.
  app.tap("orderByPrice:");
  app.runUntilIdle();

  app.type("searchTextField", "大米");
  app.returnKey("searchTextField");  // the return key does not search
  app.runUntilIdle();
  // So far only two requests have gone out: the first load and the price ordering.
  EXPECT_EQ(app.requestsTo("app/goods/more").size(), 2u);

  app.tap("searchClick:");
  app.runUntilIdle();
  // The search sends the typed keyword, keeps the price ordering and drops the gc_id of 12 that
  // the list was opened with.
  EXPECT_EQ(lastSent("app/goods/more"),
            (Fields{{"page", "1"}, {"page_num", "20"}, {"goods_name", "大米"}, {"order_by_price", "2"}}));

  // Pasting adds to the text already in the field, so the keyword sent becomes "大米油".
  app.paste("searchTextField", "油");
  app.tap("searchClick:");
  app.runUntilIdle();
  EXPECT_EQ(lastSent("app/goods/more").at("goods_name"), "大米油");
  EXPECT_EQ(lastSent("app/goods/more").count("gc_id"), 0u);

  // An empty field searches nothing.
  auto field = app.findAs<ui::TextField>("searchTextField");
  field->setText("");
  const size_t before = app.requestsTo("app/goods/more").size();
  app.tap("searchClick:");
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/goods/more").size(), before);
  // An empty field sends no request and shows the toast asking for a keyword instead.
  EXPECT_EQ(app.toastTexts().back(), "请您输入关键字");
}

TEST_F(GoodsListTest, OrderingTapsAlternateThePriceDirection) {
  serveGoods(3);
  auto list = openList("", "");
  struct Step {
    const char* action;
    const char* orderByPrice;  // nullptr: no key
    const char* mark;
    ui::Color all, sales;
  };
  const ui::Color orange = ui::Color::orange(), black = ui::Color::black();
  // Each price tap flips the direction set by the previous price tap, even when other orderings
  // come between them, so the price taps send 2, 1, 2 and 1. The general and sales taps send no
  // price key, leave the price mark as it was and turn only their own label orange; a price tap
  // turns both labels black.
  const Step steps[] = {
      {"orderByPrice:", "2", "筛选2.png", black, black},          {"orderByPrice:", "1", "筛选.png", black, black},
      {"orderByZonghe:", nullptr, "筛选.png", orange, black},     {"orderByPrice:", "2", "筛选2.png", black, black},
      {"orderByxiaoliang:", nullptr, "筛选2.png", black, orange}, {"orderByPrice:", "1", "筛选.png", black, black},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.action);
    app.tap(s.action);
    app.runUntilIdle();
    Fields expected{{"page", "1"}, {"page_num", "20"}};
    if (s.orderByPrice) expected["order_by_price"] = s.orderByPrice;
    EXPECT_EQ(lastSent("app/goods/more"), expected);
    EXPECT_EQ(list->priceImageView()->image().name(), s.mark);
    EXPECT_EQ(list->allLabel()->textColor(), s.all);
    EXPECT_EQ(list->salesLabel()->textColor(), s.sales);
  }
}

TEST_F(GoodsListTest, PullUpsAskPagesTwoThreeFourAndAPullDownStartsOver) {
  serveGoods(100);
  auto list = openList("", "");
  auto table = list->compositeTab();
  ASSERT_EQ(table->numberOfRowsInSection(0), 20);
  const int reloads = table->reloadCount();

  for (int page : {2, 3, 4}) {
    app.pullUp();
    app.runUntilIdle();
    EXPECT_EQ(lastSent("app/goods/more").at("page"), std::to_string(page));
    // Each page adds 20 rows, so after page p the table holds 20 * p rows.
    EXPECT_EQ(table->numberOfRowsInSection(0), 20 * page);
  }
  EXPECT_EQ(table->reloadCount(), reloads) << "load-more inserts rows, it does not reload";
  EXPECT_EQ(table->lastRowAnimation(), ui::TableViewRowAnimation::Automatic);
  // Index 79 is goods 80, the last goods on page 4.
  EXPECT_EQ(list->goods_Mtlist()[79]->goods_id(), "80");

  app.pullDown();
  app.runUntilIdle();
  EXPECT_EQ(lastSent("app/goods/more").at("page"), "1");
  // A pull-down asks for page 1 again and replaces the rows, and the next pull-up starts over from
  // page 2.
  EXPECT_EQ(table->numberOfRowsInSection(0), 20);
  EXPECT_EQ(list->goods_Mtlist()[0]->goods_id(), "1");
  app.pullUp();
  app.runUntilIdle();
  EXPECT_EQ(lastSent("app/goods/more").at("page"), "2");
}

TEST_F(GoodsListTest, RowShowsNamePriceWithHalfWidthYenAndSales) {
  // goods_id 7 and the sales count arrive as numbers instead of text and are still shown; the
  // unknown null key does not stop the row from showing.
  app.backend().answer("app/goods/more", ok({{"goods_list",
                                              {{{"goods_id", 7},
                                                {"goods_name", "东北大米"},
                                                {"goods_price", "59.90"},
                                                {"goods_salenum", 512},
                                                {"unknown", nullptr}}}}}));
  auto list = openList("", "");
  // This list shows the half-width yen sign U+00A5, whereas the favourites and footprints rows use
  // the full-width U+FFE5.
  EXPECT_THAT(rowTexts(*list->compositeTab(), 0), ::testing::ElementsAre("东北大米", "\u00A559.90", "销量:512"));

  app.selectRow(0, 0);
  auto detail = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->goods_commonid(), "7");
  EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

TEST_F(GoodsListTest, OwnBackButtonClosesTheList) {
  serveGoods(3);
  auto list = openList("", "");
  ASSERT_EQ(app.screenAs<CompositeVC>(), list);
  app.tap("backButton");
  app.runUntilIdle();
  EXPECT_FALSE(app.screenAs<CompositeVC>()) << app.outline();
}

TEST_F(GoodsListTest, EmptyPagesEndInToastsAndNoMoreData) {
  // With 20 goods the first page is full and page 2 comes back empty, which shows a toast and puts
  // the footer in NoMoreData.
  serveGoods(20);
  auto list = openList("", "");
  app.pullUp();
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts().back(), "没有更多商品");
  auto footer = list->compositeTab()->refreshFooter();
  EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
  const size_t before = app.requestsTo("app/goods/more").size();
  app.pullUp();
  app.runUntilIdle();
  // While the footer is in NoMoreData a pull-up sends no request.
  EXPECT_EQ(app.requestsTo("app/goods/more").size(), before);

  // A load clears the no-more-data state; a load without goods says so.
  serveGoods(0);
  app.pullDown();
  app.runUntilIdle();
  // The toast reports the count found, 0, and the table is left empty.
  EXPECT_EQ(app.toastTexts().back(), "搜索到0个相关商品");
  EXPECT_EQ(list->compositeTab()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
}

struct FailedMoreCase {
  const char* name;
  Value answer;
  bool loginShown;
};

void PrintTo(const FailedMoreCase& c, std::ostream* os) { *os << c.name; }

class FailedMoreTest : public GoodsListTest, public ::testing::WithParamInterface<FailedMoreCase> {};

TEST_P(FailedMoreTest, LoadMoreAnswerThatFailsTheTestEndsTheFooterAndKeepsTheRows) {
  const FailedMoreCase& c = GetParam();
  serveGoods(40);
  auto list = openList("", "");
  app.backend().answer("app/goods/more", c.answer);
  app.pullUp();
  app.runUntilIdle();
  // A failed load-more keeps the 20 rows already shown and leaves the footer Idle. page() stays at
  // 2, the next page to ask for, so a later pull-up can ask for page 2 again.
  EXPECT_EQ(list->compositeTab()->numberOfRowsInSection(0), 20);
  EXPECT_EQ(list->page(), 2);
  EXPECT_EQ(list->compositeTab()->refreshFooter()->state(), ui::RefreshState::Idle);
  EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.loginShown) << app.outline();
}

// Code "1" sent as text fails the check even when goods come with it, and so does code 0. Only the
// msg "Hacker!" also opens the login screen.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedMoreTest,
    ::testing::Values(
        FailedMoreCase{"CodeAsText", {{"code", "1"}, {"msg", ""}, {"data", {{"goods_list", {goods(99)}}}}}, false},
        FailedMoreCase{"CodeZero", {{"code", 0}, {"msg", "出错了"}, {"data", Value::object()}}, false},
        FailedMoreCase{"Hacker", {{"code", 0}, {"msg", "Hacker!"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A load-more answer that arrives after a newer page-1 load has already been answered is ignored.
TEST_F(GoodsListTest, LoadMoreAnswerArrivingAfterANewerLoadIsDropped) {
  serveGoods(100);
  auto list = openList("", "");
  app.backend().hold("app/goods/more");
  app.pullUp();  // page 2 waits
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/goods/more"), 1);
  app.tap("orderByPrice:");  // a newer load from page 1, answered at once
  app.runUntilIdle();
  EXPECT_EQ(list->page(), 2);
  app.backend().release("app/goods/more");  // now page 2 of the old ordering arrives
  app.runUntilIdle();
  const auto sent = app.requestsTo("app/goods/more");
  // The three requests are the first load, the held page 2 and the price ordering's page 1.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].fields.at("page"), "2");
  EXPECT_EQ(sent[2].fields.at("page"), "1");
  EXPECT_EQ(app.backend().heldCount("app/goods/more"), 0);
  // Only the newer load's page shows, and paging goes on from its page 2.
  EXPECT_EQ(list->compositeTab()->numberOfRowsInSection(0), 20);
  // The late page 2 adds no rows; the last goods shown is 20, from the newer page 1, and paging
  // goes on from page 2 of the new ordering.
  EXPECT_EQ(list->goods_Mtlist().back()->goods_id(), "20");
  EXPECT_EQ(list->page(), 2);
  EXPECT_EQ(list->compositeTab()->refreshFooter()->state(), ui::RefreshState::Idle);
}

TEST_F(GoodsListTest, AddToCartSucceedsOnlyOnCodeOne) {
  struct Case {
    Value answer;
    bool tip;
    std::vector<std::string> toasts;
  };
  // Unlike the favourites screen, this list counts only code 1 as success. Code 2 and code 0 show
  // the failure toast, and a msg of "Hacker!" neither opens login nor clears the token.
  const Case cases[] = {
      {{{"code", 1}, {"msg", "成功"}}, true, {}},
      {{{"code", 2}, {"msg", "成功"}}, false, {"添加失败，请稍后再试"}},
      {{{"code", 0}, {"msg", "Hacker!"}}, false, {"添加失败，请稍后再试"}},  // no "Hacker!" rule here
  };
  serveGoods(3);
  auto list = openList("", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    app.clearToasts();
    app.backend().answer("app/cart/add", c.answer);
    auto cell = std::dynamic_pointer_cast<catalogue::CompositeCell>(
        list->compositeTab()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    app.tap(cell->addShopingCar());
    app.runUntilIdle();
    EXPECT_EQ(lastSent("app/cart/add"), (Fields{{"goods_id", "2"}, {"goods_num", "1"}}));
    EXPECT_EQ(!list->tipView()->isHidden(), c.tip);
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_FALSE(core::SaveInfo::shareSaveInfo().token().is_null());
    // Whether or not it was shown, the tip is hidden 0.8 s after the tap.
    app.advance(0.8);
    EXPECT_TRUE(list->tipView()->isHidden());
  }
}

TEST_F(GoodsListTest, FirstTipTimerHidesASecondTipShownWithinItsTime) {
  serveGoods(3);
  auto list = openList("", "");
  app.backend().answer("app/cart/add", Value{{"code", 1}, {"msg", ""}});
  auto tip = list->tipView();
  // On a 320 by 568 screen this tip sits at x 90 and y 213, with width 320 - 180 = 140 and height
  // 568 / 5 = 113.6.
  EXPECT_EQ(tip->frame(), ui::Rect(90, 568 * 0.375, 320 - 180, 568 / 5.0));
  auto cell = std::dynamic_pointer_cast<catalogue::CompositeCell>(
      list->compositeTab()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  app.tap(cell->addShopingCar());
  app.runUntilIdle();
  app.advance(0.5);
  app.tap(cell->addShopingCar());
  app.runUntilIdle();
  // The second tap at 0.5 s shows the tip again. The first tap's timer is still running and hides
  // it 0.3 s later, 0.8 s after the first tap, so a new tap does not restart the delay.
  EXPECT_FALSE(tip->isHidden());
  app.advance(0.3);  // the first timer fires
  EXPECT_TRUE(tip->isHidden());
}

}  // namespace
