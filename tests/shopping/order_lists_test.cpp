// The four order lists: filters, paging, empty labels, headers and footers per state, and the
// actions (pay, cancel with a reason, confirm receipt, buy again, detail, goods page).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OrderScreenTest.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PullRefresh.h"
#include "shell/LoginVC.h"
#include "shopping/AllShopVC.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/OrderCells.h"
#include "shopping/OrderDetailsVC.h"
#include "shopping/PayWebView.h"
#include "shopping/WaitGetVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "shopping/WaitSendVC.h"
#include "testing/ViewLookup.h"

namespace {

using shopping::AllShopVC;
using shopping::OrderListVC;
using shopping::WaitGetVC;
using shopping::WaitPayFirstViewController;
using shopping::WaitSendVC;
using Request = shoptest::FakeBackend::Request;
using Response = shoptest::FakeBackend::Response;

// One entry per order list, holding a name for traces, a factory, the expected title, the
// order_state filter it must send and the text of its empty label.
struct ListKind {
  const char* name;
  std::function<std::shared_ptr<OrderListVC>()> make;
  const char* title;
  const char* filter;
  const char* emptyText;
};

// The three state lists are made with their push flag set, and the all list gets none. This is why
// only the all list's table is shorter in the first test. The filters are "" for all and 10, 20
// and 30 for the state lists.
const ListKind kLists[] = {
    {"all", [] { return std::make_shared<AllShopVC>(); }, "全部", "", "暂时还没有订单哦"},
    {"pay",
     [] {
       auto s = std::make_shared<WaitPayFirstViewController>();
       s->setIsMinePush(true);
       return s;
     },
     "待付款", "10", "暂时还没有要付款的订单哦"},
    {"send",
     [] {
       auto s = std::make_shared<WaitSendVC>();
       s->setIsMineSendPush(true);
       return s;
     },
     "待发货", "20", "暂时还没有要发货的订单哦"},
    {"get",
     [] {
       auto s = std::make_shared<WaitGetVC>();
       s->setIsMineGetPush(true);
       return s;
     },
     "待收货", "30", "暂时还没有要收货的订单哦"},
};

// Describes each footer button as "title→first action#tag", in subview order. One comparison thus
// checks the label, the selector and the section tag together.
std::vector<std::string> buttonTitles(const std::shared_ptr<ui::View>& footer) {
  std::vector<std::string> out;
  for (const auto& v : footer->subviews()) {
    if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) {
      out.push_back(b->title() + "→" + b->actionsForEvents().front() + "#" + std::to_string(b->tag()));
    }
  }
  return out;
}

// Returns the button with exactly this title in the section's footer, or null when there is no
// footer or no such button. A missing button then fails the caller's ASSERT_TRUE instead of
// crashing.
std::shared_ptr<ui::Button> footerButton(ui::TableView& table, int section, const std::string& title) {
  auto footer = table.footerViewForSection(section);
  if (!footer) return nullptr;
  for (const auto& v : footer->subviews()) {
    auto b = std::dynamic_pointer_cast<ui::Button>(v);
    if (b && b->title() == title) return b;
  }
  return nullptr;
}

class OrderListsTest : public OrderScreenTest {
 protected:
  // Ends a case of a loop: signed in again (a "Hacker!" answer clears the sign-in), the login
  // screen gone and the list popped.
  void endCase(ui::ViewController& screen) {
    // The demo user id and token are put back before the pop, because the next case's requests
    // carry user_id and a cleared token would leave it signed out.
    core::SaveInfo::shareSaveInfo().setUser_id(demo::demoAccount().userId);
    core::SaveInfo::shareSaveInfo().setToken(demo::demoAccount().token);
    if (auto login = app.screenAs<shell::LoginVC>()) login->dismissViewControllerAnimated(false);
    screen.navigationController()->popViewControllerAnimated(false);
    app.runUntilIdle();
  }
};

TEST_F(OrderListsTest, EachListSendsItsFilterAndShowsItsEmptyLabelOnlyWhenNothingCame) {
  for (const auto& kind : kLists) {
    SCOPED_TRACE(kind.name);
    app.backend().clearRequests();
    // An empty page, so the empty label must show on first load.
    app.backend().answer("app/User/my_order", page({}));
    auto screen = open(kind.make());
    EXPECT_EQ(screen->title(), kind.title);
    // The first load asks for page 1 with the list's own filter. user_id is checked on its own
    // against the demo account on the next line.
    ASSERT_EQ(sent("app/User/my_order"), (std::vector<Fields>{{{"page", "1"}, {"order_state", kind.filter}}}));
    EXPECT_EQ(app.requestsTo("app/User/my_order")[0].fields.at("user_id"), demo::demoAccount().userId);
    EXPECT_FALSE(screen->label()->isHidden());
    EXPECT_EQ(screen->label()->text(), kind.emptyText);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    // Pushed alone, the table takes the whole screen; inside the order centre it does not.
    EXPECT_EQ(screen->tableView()->frame().height(), std::string(kind.name) == "all" ? 568 - 94 : 568);

    // A pull-down reloads page 1 with two orders. Each order becomes its own section, the empty
    // label hides, and page() moves to 2, the next page to ask for.
    app.backend().answer("app/User/my_order", page({order("A", 10, 1), order("B", 20, 2)}));
    app.pullDown();
    app.runUntilIdle();
    EXPECT_TRUE(screen->label()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->subMutArray().size(), 2u);
    EXPECT_EQ(screen->page(), 2);
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

// The answer carries page "5". The all list takes that value as its next page, while the state
// lists move to 2 regardless.
TEST_F(OrderListsTest, AnEmptyFirstPageLeavesTheAllListAtTheAnswersPageAndTheOthersAtTwo) {
  for (const auto& kind : kLists) {
    SCOPED_TRACE(kind.name);
    app.backend().answer("app/User/my_order", page({}, "5"));
    auto screen = open(kind.make());
    EXPECT_EQ(screen->page(), std::string(kind.name) == "all" ? 5 : 2);
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

// Three pages of two orders each; the back end answers any page.
Response pagedOrders(const Request& r) {
  // Pages 1 to 3 get orders named P<n>a and P<n>b. Page 4 and beyond get an empty list, and each
  // answer echoes the asked page and gives 3 as the page amount.
  const int n = std::stoi(r.fields.at("page"));
  std::vector<Value> orders;
  if (n <= 3)
    orders = {OrderScreenTest::order("P" + std::to_string(n) + "a", 10, 1),
              OrderScreenTest::order("P" + std::to_string(n) + "b", 10, 2)};
  return OrderScreenTest::page(orders, r.fields.at("page"), "3");
}

// Opening loads page 1. Two pull-ups then ask for pages 2 and 3, each appending two sections, so 3
// × 2 = 6 sections. Index 4 is the first order of page 3.
TEST_F(OrderListsTest, PagingAppendsSectionsAndStopsPastThePageAmount) {
  app.backend().on("app/User/my_order", pagedOrders);
  auto screen = open(std::make_shared<AllShopVC>());
  auto table = screen->tableView();
  for (const char* expected : {"2", "3"}) {
    app.pullUp();
    app.runUntilIdle();
    EXPECT_EQ(sent("app/User/my_order").back().at("page"), expected);
    EXPECT_EQ(table->refreshFooter()->state(), ui::RefreshState::Idle);
  }
  EXPECT_EQ(table->numberOfSections(), 6);
  EXPECT_EQ(screen->dataArray()[4]->pay_sn(), "P3a");
  EXPECT_EQ(screen->subMutArray()[5].size(), 2u);
  // Page 4 lies past the amount of 3, so no section is added and the footer turns to NoMoreData,
  // though page() still advances to 4.
  app.pullUp();  // page 4 of 3
  app.runUntilIdle();
  EXPECT_EQ(table->numberOfSections(), 6);
  EXPECT_EQ(table->refreshFooter()->state(), ui::RefreshState::NoMoreData);
  EXPECT_EQ(screen->page(), 4);

  // A pull-down resets paging: one page of 2 sections, page() back at 2 and the footer usable
  // again.
  app.pullDown();  // starts over from page 1
  app.runUntilIdle();
  EXPECT_EQ(table->refreshFooter()->state(), ui::RefreshState::Idle);
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(screen->page(), 2);
}

// Each case follows a first page of one order, so the pull-up asks for page 2, which is past a
// page amount of 1. In every case nothing is appended, page() stays 2 and no toast shows. Only the
// footer state and the login screen differ.
TEST_F(OrderListsTest, ARefusedLoadMoreIsJudgedByItsCodeBeforeThePageAmount) {
  struct Case {
    const char* name;
    Value answer;
    ui::RefreshState footer;
    bool login;
  };
  // A refused answer leaves the footer Idle, so the same page can be asked for again. An accepted
  // empty page ends paging even with 5 pages left. A text code with pages left keeps the footer
  // Idle.
  const Case cases[] = {
      // Past the page amount only an accepted answer means no more data.
      {"refused past the amount",
       {{"code", 0}, {"msg", "忙"}, {"data", {{"pageamount", "1"}}}},
       ui::RefreshState::Idle,
       false},
      {"accepted past the amount",
       {{"code", 1}, {"msg", ""}, {"data", {{"pageamount", "1"}, {"list", {order("X", 10, 1)}}}}},
       ui::RefreshState::NoMoreData,
       false},
      {"accepted, code as text",
       {{"code", "1"}, {"msg", ""}, {"data", {{"pageamount", "5"}, {"list", {order("X", 10, 1)}}}}},
       ui::RefreshState::Idle,
       false},
      {"accepted, empty page",
       {{"code", 1}, {"msg", ""}, {"data", {{"pageamount", "5"}, {"list", Value::array()}}}},
       ui::RefreshState::NoMoreData,
       false},
      {"hacker", {{"code", 0}, {"msg", "Hacker!"}}, ui::RefreshState::Idle, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.backend().answer("app/User/my_order", page({order("A", 10, 1)}));
    auto screen = open(std::make_shared<WaitPayFirstViewController>());
    app.backend().answer("app/User/my_order", c.answer);
    app.pullUp();
    app.runUntilIdle();
    EXPECT_EQ(screen->dataArray().size(), 1u);
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(screen->tableView()->refreshFooter()->state(), c.footer);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    EXPECT_TRUE(app.toastTexts().empty());
    if (auto login = app.screenAs<shell::LoginVC>()) login->dismissViewControllerAnimated(false);
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(OrderListsTest, ALoadMoreThatFailsInTransportLetsTheUserRetryTheSamePage) {
  app.backend().on("app/User/my_order", pagedOrders);
  auto screen = open(std::make_shared<AllShopVC>());
  // The server error is set only after the first page has loaded, so only the pull-up fails.
  app.backend().setFault("app/User/my_order", shoptest::FakeBackend::Fault::ServerError);
  app.clearToasts();
  app.pullUp();
  app.runUntilIdle();
  // The failure toasts "请求失败" but keeps the two loaded orders, keeps page() at 2 and leaves the
  // footer Idle, which is what allows the retry below.
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"请求失败"}));
  EXPECT_EQ(screen->dataArray().size(), 2u);
  EXPECT_EQ(screen->page(), 2);
  EXPECT_EQ(screen->tableView()->refreshFooter()->state(), ui::RefreshState::Idle);

  app.backend().clearFaults();
  app.pullUp();
  app.runUntilIdle();
  // The retry asks again for page 2, not 3. Its two orders make 4, and page() moves to 3.
  EXPECT_EQ(sent("app/User/my_order").back().at("page"), "2");
  EXPECT_EQ(screen->dataArray().size(), 4u);
  EXPECT_EQ(screen->page(), 3);
}

TEST_F(OrderListsTest, ALoadMoreAnsweredAfterANewerPullDownIsDropped) {
  app.backend().on("app/User/my_order", pagedOrders);
  auto screen = open(std::make_shared<AllShopVC>());
  // Both requests are queued before the loop runs, so the page-2 answer comes after the newer
  // pull-down started. It is dropped, leaving only page 1's two orders and both refresh controls
  // Idle.
  app.pullUp();    // page 2 in flight
  app.pullDown();  // a newer pull-down
  app.runUntilIdle();
  EXPECT_EQ(screen->dataArray().size(), 2u);
  EXPECT_EQ(screen->page(), 2);
  EXPECT_EQ(screen->tableView()->refreshFooter()->state(), ui::RefreshState::Idle);
  EXPECT_EQ(screen->tableView()->refreshHeader()->state(), ui::RefreshState::Idle);
}

// One order per case. The state arrives as a number or as text: "30" behaves as 30, and text with
// no number falls back to the state-0 row. Only state 40 gets the red status colour. The buttons'
// tags are 0 because the order sits in section 0.
TEST_F(OrderListsTest, AllOrdersHeaderAndFooterFollowTheState) {
  struct Case {
    Value state;
    const char* status;
    ui::Color statusColour;
    const char* caption;
    std::vector<std::string> buttons;
  };
  const ui::Color orange = ui::Color::fromRGB255(249, 147, 73);
  const Case cases[] = {
      {0, "已取消订单", orange, "付款:", {"再次购买→againPayBtnClick:#0"}},
      {10, "等待付款", orange, "付款:", {"去支付→payBtnClick:#0", "取消订单→cancelBtnClick:#0"}},
      {20, "", orange, "已付款:", {}},
      {"30", "", orange, "已付款:", {}},
      {40, "交易完成", ui::Color::fromRGB255(240, 30, 40), "共计付款:", {"再次购买→againPayBtnClick:#0"}},
      {"待定", "已取消订单", orange, "付款:", {"再次购买→againPayBtnClick:#0"}},  // no number counts as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state.dump());
    app.backend().answer("app/User/my_order", page({order("PS9", c.state, 1, "88.00")}));
    auto screen = open(std::make_shared<AllShopVC>());
    auto table = screen->tableView();
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tag(), 0);
    // The all list's caption ends in a full-width colon. The state lists use a plain colon, as
    // checked in the state-list test.
    EXPECT_EQ(labelText(header, "caption"), "订单号：");
    EXPECT_EQ(labelText(header, "number"), "PS9");
    EXPECT_EQ(labelText(header, "status"), c.status);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->viewWithOutletName("status"))->textColor(), c.statusColour);
    auto footer = table->footerViewForSection(0);
    EXPECT_EQ(labelText(footer, "caption"), c.caption);
    EXPECT_EQ(labelText(footer, "amount"), "\uFFE588.00");
    EXPECT_EQ(buttonTitles(footer), c.buttons);
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

// Frames, fonts and colours of the section header and footer, and the footer buttons' looks.
TEST_F(OrderListsTest, HeadersAndFootersAreLaidOutAsEachListDraws) {
  // W is the screen width. 568 is the screen height used in the frames below.
  constexpr double W = 320;
  const ui::Color orange = ui::Color::fromRGB255(249, 147, 73);
  const ui::Color caption = ui::Color::fromRGB255(99, 100, 101);
  struct Case {
    ListKind kind;
    ui::Rect number, status;
    ui::TextAlignment statusAlignment;
    ui::Rect footCaption, amount;
    std::vector<std::pair<std::string, ui::Rect>> buttons;
    bool highlightedLooks;
  };
  // Every case loads order "A" in state 10. The all and pay lists show pay and cancel, the send
  // list shows no buttons, and the get list shows only confirm receipt. Cancel sits at W - 170
  // with width 75, ending at W - 95, 5 points left of pay at W - 90.
  const Case cases[] = {
      {kLists[0],
       {85, 11, W - 90, 30},
       {W - 90, 11, 75, 30},
       ui::TextAlignment::Right,
       {18, 5, 60, 30},
       {70, 5, W - 150, 30},
       {{"去支付", {W - 90, 5, 75, 30}}, {"取消订单", {W - 170, 5, 75, 30}}},
       true},
      {kLists[1],
       {83, 11, W - 110, 30},
       {W - 70, 11, 70, 30},
       ui::TextAlignment::Left,
       {18, 5, 40, 30},
       {58, 5, W - 150, 30},
       {{"去支付", {W - 90, 5, 75, 30}}, {"取消订单", {W - 170, 5, 75, 30}}},
       true},
      {kLists[2],
       {83, 11, W - 110, 30},
       {W - 70, 11, 70, 30},
       ui::TextAlignment::Left,
       {18, 5, 60, 30},
       {78, 5, W - 150, 30},
       {},
       true},
      {kLists[3],
       {83, 11, W - 110, 30},
       {W - 70, 11, 70, 30},
       ui::TextAlignment::Left,
       {18, 5, 60, 30},
       {78, 5, W - 150, 30},
       {{"确认收货", {W - 90, 5, 75, 30}}},
       false},
  };
  // Looks up a subview by outlet name as a Label, giving null when the outlet is missing or of
  // another type.
  auto label = [](const std::shared_ptr<ui::View>& root, const std::string& outlet) {
    return std::dynamic_pointer_cast<ui::Label>(root->viewWithOutletName(outlet));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name);
    app.backend().answer("app/User/my_order", page({order("A", 10, 1)}));
    auto screen = open(c.kind.make());
    auto table = screen->tableView();
    EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(table->backgroundColor(), ui::Color::fromRGB255(219, 223, 224));
    // The empty label is 40 tall and centred vertically at 568 / 2 - 20 = 264. It is inset 30 on
    // each side, so it is 320 - 60 = 260 wide.
    EXPECT_EQ(screen->label()->frame(), ui::Rect(30, 568 / 2 - 20, W - 60, 40));
    EXPECT_EQ(screen->label()->textColor(), caption);
    EXPECT_EQ(screen->label()->textAlignment(), ui::TextAlignment::Center);

    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    // The 45-point header starts with a 5-point strip in the table's background colour, which
    // separates consecutive sections.
    EXPECT_EQ(header->frame().size, (ui::Size{W, 45}));
    EXPECT_EQ(header->backgroundColor(), ui::Color::white());
    ASSERT_GE(header->subviews().size(), 2u);
    auto strip = shoptest::findFill(*header, ui::Color::fromRGB255(219, 223, 224));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), ui::Rect(0, 0, W, 5));
    auto shop = shoptest::findImage(*header, "店铺");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->image().name(), "店铺");
    EXPECT_EQ(shop->frame().origin, (ui::Point{16, 18}));
    EXPECT_EQ(label(header, "caption")->frame(), ui::Rect(35, 11, 60, 30));
    EXPECT_EQ(label(header, "caption")->textColor(), caption);
    EXPECT_EQ(label(header, "caption")->font(), ui::Font::systemFont(14));
    EXPECT_EQ(label(header, "number")->frame(), c.number);
    EXPECT_EQ(label(header, "number")->textColor(), ui::Color::fromRGB255(204, 204, 204));
    EXPECT_EQ(label(header, "status")->frame(), c.status);
    EXPECT_EQ(label(header, "status")->font(), ui::Font::systemFont(13));
    EXPECT_EQ(label(header, "status")->textColor(), orange);
    EXPECT_EQ(label(header, "status")->textAlignment(), c.statusAlignment);

    auto footer = table->footerViewForSection(0);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().size, (ui::Size{W, 45}));
    auto hairline = shoptest::findFill(*footer, ui::Color::fromRGB255(226, 227, 228));
    ASSERT_TRUE(hairline);
    // The footer has a half-point hairline on top and a 5-point strip at y 40, so 40 + 5 fills its
    // 45 points.
    EXPECT_EQ(hairline->frame(), ui::Rect(0, 0, W, 0.5));
    auto footStrip = shoptest::findFill(*footer, ui::Color::fromRGB255(219, 223, 224));
    ASSERT_TRUE(footStrip);
    EXPECT_EQ(footStrip->frame(), ui::Rect(0, 40, W, 5));
    EXPECT_EQ(label(footer, "caption")->frame(), c.footCaption);
    EXPECT_EQ(label(footer, "caption")->textColor(), caption);
    EXPECT_EQ(label(footer, "amount")->frame(), c.amount);
    EXPECT_EQ(label(footer, "amount")->font(), ui::Font::boldSystemFont(14));
    EXPECT_EQ(label(footer, "amount")->textColor(), orange);
    for (const auto& [title, frame] : c.buttons) {
      SCOPED_TRACE(title);
      auto button = footerButton(*table, 0, title);
      ASSERT_TRUE(button);
      EXPECT_EQ(button->frame(), frame);
      EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(14));
      EXPECT_EQ(button->titleColor(), orange);
      EXPECT_EQ(button->backgroundImage().name(), "评价商品_默认");
      // Only the get list's confirm-receipt button keeps the orange title and the default image
      // when highlighted. The others turn white over "保存修改_点击".
      EXPECT_EQ(button->titleColor(ui::ControlState::Highlighted), c.highlightedLooks ? ui::Color::white() : orange);
      EXPECT_EQ(button->backgroundImage(ui::ControlState::Highlighted).name(),
                c.highlightedLooks ? "保存修改_点击" : "评价商品_默认");
    }
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(OrderListsTest, StateListsShowFixedStatusesAndTheAmountAsReceived) {
  struct Case {
    ListKind kind;
    const char* status;
    const char* caption;
    std::vector<std::string> buttons;
  };
  // The tags are 1 because order B sits in section 1. Cancel on the pay list calls btnClick:, not
  // the all list's cancelBtnClick:.
  const Case cases[] = {
      {kLists[1], "等待付款", "付款:", {"去支付→payBtnClick:#1", "取消订单→btnClick:#1"}},
      {kLists[2], "等待发货", "已付款:", {}},
      {kLists[3], "交易成功", "已付款:", {"确认收货→btnClick:#1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name);
    app.backend().answer("app/User/my_order", page({order("A", 10, 1), order("B", 40, 1, "7.5")}));
    auto screen = open(c.kind.make());
    auto table = screen->tableView();
    auto header = table->headerViewForSection(1);
    EXPECT_EQ(labelText(header, "caption"), "订单号:");
    EXPECT_EQ(labelText(header, "number"), "B");
    EXPECT_EQ(labelText(header, "status"), c.status);
    auto footer = table->footerViewForSection(1);
    EXPECT_EQ(labelText(footer, "caption"), c.caption);
    EXPECT_EQ(labelText(footer, "amount"), "7.5");
    EXPECT_EQ(buttonTitles(footer), c.buttons);
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(OrderListsTest, CancelOffersTheReasonsAndSendsTheChosenOne) {
  struct Case {
    const char* name;
    bool allList;
    Value answer;
    std::vector<std::string> toasts;
    size_t reloads;
    bool login = false;
  };
  const Case cases[] = {
      {"all, done", true, {{"code", 1}, {"msg", "取消成功"}}, {"取消成功"}, 1},
      {"pay list, done", false, {{"code", 1}, {"msg", "取消成功"}}, {}, 1},
      {"refused", true, {{"code", 0}, {"msg", "不能取消"}}, {"不能取消"}, 0},
      {"pay list, refused", false, {{"code", 0}, {"msg", "不能取消"}}, {"不能取消"}, 0},
      {"hacker", true, {{"code", 0}, {"msg", "Hacker!"}}, {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.backend().answer("app/User/my_order", page({order("A", 10, 1), order("B", 10, 2)}));
    app.backend().answer("app/User/cancel_order", c.answer);
    // Both list types are held as OrderListVC so the same checks apply to either.
    std::shared_ptr<OrderListVC> screen =
        c.allList ? std::shared_ptr<OrderListVC>(open(std::make_shared<AllShopVC>()))
                  : std::shared_ptr<OrderListVC>(open(std::make_shared<WaitPayFirstViewController>()));
    // Earlier requests and toasts are forgotten so that only the cancel and any reload that
    // follows are counted.
    shoptest::forgetRequestsAndToasts(app);
    app.tap(footerButton(*screen->tableView(), 1, "取消订单"));
    // The tapped section's pay_sn is stored before any reason is chosen. The request later sends
    // that stored value.
    EXPECT_EQ(screen->orderIds(), "B");
    // The reason sheet is presented from the root ancestor, not from the list itself.
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(screen->rootAncestor()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->title(), "");
    std::vector<std::string> titles;
    for (const auto& a : sheet->actions()) titles.push_back(a->title());
    EXPECT_THAT(titles, ::testing::ElementsAre("我不想买了", "信息填写错误、重新拍", "配送时差问题", "其他", "取消"));
    EXPECT_EQ(sheet->actions().back()->style(), ui::AlertActionStyle::Cancel);
    app.alertAction("配送时差问题");
    app.runUntilIdle();
    // The chosen action's title is sent as the reason, together with the stored pay_sn, and
    // user_id is checked separately.
    EXPECT_EQ(sent("app/User/cancel_order"), (std::vector<Fields>{{{"reason", "配送时差问题"}, {"pay_sn", "B"}}}));
    EXPECT_EQ(app.requestsTo("app/User/cancel_order")[0].fields.at("user_id"), demo::demoAccount().userId);
    // A success is toasted only on the all list, while a refusal is toasted on both lists. Only a
    // success reloads page 1, once.
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.requestsTo("app/User/my_order").size(), c.reloads);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    endCase(*screen);
  }
}

TEST_F(OrderListsTest, ConfirmReceiptToastsAndReloadsOnlyWhenDone) {
  struct Case {
    const char* name;
    Value answer;
    std::vector<std::string> toasts;
    size_t reloads;
    bool login;
  };
  const Case cases[] = {
      {"done", {{"code", 1}, {"msg", "确认收货成功"}}, {"确认收货成功"}, 1, false},
      {"refused", {{"code", 0}, {"msg", "不能确认"}}, {}, 0, false},
      {"hacker", {{"code", 0}, {"msg", "Hacker!"}}, {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One order in state 30 so the get list shows a confirm-receipt button in section 0.
    app.backend().answer("app/User/my_order", page({order("R1", 30, 1)}));
    app.backend().answer("app/User/confirm_receipt", c.answer);
    auto screen = open(kLists[3].make());
    shoptest::forgetRequestsAndToasts(app);
    app.tap(footerButton(*screen->tableView(), 0, "确认收货"));
    app.runUntilIdle();
    EXPECT_EQ(sent("app/User/confirm_receipt"), (std::vector<Fields>{{{"pay_sn", "R1"}}}));
    // A success toasts its message and reloads once. A refusal does neither, and a "Hacker!"
    // refusal opens the login screen instead.
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.requestsTo("app/User/my_order").size(), c.reloads);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    endCase(*screen);
  }
}

TEST_F(OrderListsTest, ConfirmReceiptIsSentWithoutTheNetworkCheck) {
  app.backend().answer("app/User/my_order", page({order("R1", 30, 1)}));
  app.backend().answer("app/User/confirm_receipt", Value{{"code", 1}, {"msg", "已确认收货"}});
  auto screen = open(std::make_shared<WaitGetVC>());
  // The network is switched off only after the list has loaded. Only the tap and the reload it
  // triggers see the change.
  app.setReachable(false);
  app.runUntilIdle();
  shoptest::forgetRequestsAndToasts(app);
  app.tap(footerButton(*screen->tableView(), 0, "确认收货"));
  app.runUntilIdle();
  EXPECT_EQ(sent("app/User/confirm_receipt"), (std::vector<Fields>{{{"pay_sn", "R1"}}}));
  // The reload after it meets the network check.
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"已确认收货", "服务器无响应，请稍后重试"}));
  EXPECT_TRUE(app.requestsTo("app/User/my_order").empty());
}

TEST_F(OrderListsTest, PayOpensThePaymentPageWithTheAnswersUrl) {
  app.backend().answer("app/User/my_order", page({order("P1", 10, 1)}));
  auto screen = open(std::make_shared<AllShopVC>());
  // A refused pay answer toasts its message and the list stays on screen.
  app.backend().answer("app/pay", Value{{"code", 0}, {"msg", "订单已关闭"}});
  app.tap(footerButton(*screen->tableView(), 0, "去支付"));
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"订单已关闭"}));
  EXPECT_EQ(app.screen(), screen);

  // Only web addresses are opened.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://", ""}) {
    SCOPED_TRACE(url);
    app.clearToasts();
    app.backend().answer("app/pay", Value{{"code", 1}, {"msg", ""}, {"data", {{"url", url}}}});
    app.tap(footerButton(*screen->tableView(), 0, "去支付"));
    app.runUntilIdle();
    EXPECT_EQ(app.screen(), screen);
    EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"支付地址无效，请稍后重试"}));
  }

  const std::string payPage = app.backend().host() + "/p?sn=P1";
  app.backend().answer("app/pay", Value{{"code", 1}, {"msg", ""}, {"data", {{"url", "HTTPS://" + payPage}}}});
  app.tap(footerButton(*screen->tableView(), 0, "去支付"));
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<shopping::PayWebView>()) << app.outline();
  app.screen()->navigationController()->popViewControllerAnimated(false);

  app.backend().answer("app/pay", Value{{"code", 1}, {"msg", ""}, {"data", {{"url", "http://" + payPage}}}});
  app.tap(footerButton(*screen->tableView(), 0, "去支付"));
  app.runUntilIdle();
  // The pay request sends t = 3 and the order's pay_sn. The page keeps the url exactly as
  // answered.
  EXPECT_EQ(sent("app/pay").back(), (Fields{{"t", "3"}, {"pay_sn", "P1"}}));
  auto pay = app.screenAs<shopping::PayWebView>();
  ASSERT_TRUE(pay) << app.outline();
  EXPECT_EQ(pay->urlStr(), "http://" + payPage);
}

TEST_F(OrderListsTest, ARefusedPayShowsItsMessageBeforeTheHackerRule) {
  for (const auto& kind : {kLists[0], kLists[1]}) {
    SCOPED_TRACE(kind.name);
    app.backend().answer("app/User/my_order", page({order("P1", 10, 1)}));
    auto screen = open(kind.make());
    app.clearToasts();
    // The refusal's message is toasted first, and then the "Hacker!" rule opens the login screen
    // and clears the token. endCase signs back in before the next list.
    app.backend().answer("app/pay", Value{{"code", 0}, {"msg", "Hacker!"}});
    ASSERT_TRUE(footerButton(*screen->tableView(), 0, "去支付")) << app.outline();
    app.tap(footerButton(*screen->tableView(), 0, "去支付"));
    app.runUntilIdle();
    EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"Hacker!"}));
    EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
    EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
    endCase(*screen);
  }
}

TEST_F(OrderListsTest, BuyAgainOpensTheConfirmationWithThePaySerialNumberOnly) {
  app.backend().answer("app/User/my_order", page({order("C1", 0, 2)}));
  auto screen = open(std::make_shared<AllShopVC>());
  app.tap(footerButton(*screen->tableView(), 0, "再次购买"));
  auto confirm = app.screenAs<shopping::ConfirmorderVC>();
  ASSERT_TRUE(confirm) << app.outline();
  // Only pay_sn is passed on. The sum of the four other fields being empty shows each of them is
  // empty.
  EXPECT_EQ(confirm->pay_sn(), "C1");
  EXPECT_EQ(confirm->cartIds() + confirm->orderIds() + confirm->goodsIds() + confirm->goodsNum(), "");
  EXPECT_EQ(confirm->navigationController(), screen->navigationController());
}

TEST_F(OrderListsTest, RowsHeadersAndTheShipmentOverlayOpenTheirPages) {
  // S1 has one goods, S2 has three and S3 none. The single-goods cell appears only for exactly one
  // goods, and both other orders get the multi-goods cell.
  app.backend().answer("app/User/my_order", page({order("S1", 20, 1), order("S2", 20, 3), order("S3", 20, 0)}));
  auto screen = open(std::make_shared<WaitSendVC>());
  auto table = screen->tableView();
  auto one =
      std::dynamic_pointer_cast<shopping::WaiteSendCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(one);
  // The name, the number with an "X" prefix, the time and the image come from the order's first
  // goods. A placeholder image stands in until the image loads.
  EXPECT_EQ(one->shopName()->text(), "商品1");
  EXPECT_EQ(one->shopNum()->text(), "X1");
  EXPECT_EQ(one->shopTime()->text(), "2026-12-01 08:00:00");
  EXPECT_EQ(one->reuseIdentifier(), "WaiteSendCell");
  EXPECT_EQ(ui::ImageLoader::requestedURL(*one->shopImage()), "http://127.0.0.1:1/g1.png");
  EXPECT_EQ(ui::ImageLoader::placeholderName(*one->shopImage()), "商品默认图");
  EXPECT_TRUE(
      std::dynamic_pointer_cast<shopping::MenyGoodsCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1))));
  auto empty =
      std::dynamic_pointer_cast<shopping::MenyGoodsCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2)));
  ASSERT_TRUE(empty);
  // An order with no goods still gets a multi-goods row, whose inner table has no rows.
  EXPECT_EQ(empty->specialTableView()->numberOfRowsInSection(0), 0);

  app.selectRow(0, 0);  // the single goods
  auto goods = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(goods) << app.outline();
  // The goods page is opened with the goods' common id "1".
  EXPECT_EQ(goods->goods_commonid(), "1");
  goods->navigationController()->popViewControllerAnimated(false);

  app.selectRow(2, 0);  // an order without goods opens nothing
  EXPECT_EQ(app.screen(), screen);

  // Tapping a section header opens the detail for that section's order.
  app.tap(table->headerViewForSection(1));
  auto detail = app.screenAs<shopping::OrderDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->order_id(), "S2");
  detail->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();

  // The multi-goods row carries one control over its strip, tagged with its section.
  auto many = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1));
  auto overlay = std::dynamic_pointer_cast<ui::Control>(many->contentView()->viewWithOutletName("cellClick"));
  ASSERT_TRUE(overlay);
  // The overlay's tag holds the section index, which is how a tap finds S2. It is the last
  // subview, so it lies above the strip and receives the tap.
  EXPECT_EQ(overlay->tag(), 1);
  EXPECT_EQ(many->contentView()->subviews().back(), overlay);
  app.tap(overlay);
  detail = app.screenAs<shopping::OrderDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->order_id(), "S2");
}

}  // namespace
