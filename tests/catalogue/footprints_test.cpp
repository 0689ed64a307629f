// Footprints: loading and paging against "pageamount", rows, the "清空" button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GoodsScreenTest.h"
#include "catalogue/MyfootprintVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/PullRefresh.h"
#include "shell/LoginVC.h"

namespace {

using catalogue::MyfootprintVC;
using Fields = std::map<std::string, std::string>;
using Request = shoptest::FakeBackend::Request;
using Response = shoptest::FakeBackend::Response;

// pageamount goes into data only when it is not null, so passing a null Value leaves the key out
// of the answer. Prices are n followed by ".80", so goods 11 gives "11.80".
Value footprints(const std::vector<int>& ids, const std::string& page, const Value& pageamount) {
  Value list = Value::array();
  for (int n : ids) {
    list.push_back({{"goods_id", std::to_string(n)},
                    {"goods_name", "足迹" + std::to_string(n)},
                    {"goods_price", std::to_string(n) + ".80"},
                    {"goods_image", "http://127.0.0.1:1/none.png"}});
  }
  Value data = {{"page", page}, {"list", list}};
  if (!pageamount.is_null()) data["pageamount"] = pageamount;
  return Value{{"code", 1}, {"msg", ""}, {"data", data}};
}

class FootprintsTest : public GoodsScreenTest {
 protected:
  std::shared_ptr<MyfootprintVC> openFootprints() { return open(std::make_shared<MyfootprintVC>()); }
  // Two footprints per page, `amount` pages.
  void servePages(int amount) {
    // Pages up to amount hold page * 10 + 1 and page * 10 + 2, and later pages are empty. Every
    // answer carries amount as text in pageamount; for amount 3, page 2 gives 21 and 22, and page
    // 4 gives no rows.
    app.backend().on("app/User/my_footprint", [amount](const Request& r) -> Response {
      const int page = std::stoi(r.fields.at("page"));
      std::vector<int> ids;
      if (page <= amount) ids = {page * 10 + 1, page * 10 + 2};
      return footprints(ids, r.fields.at("page"), std::to_string(amount));
    });
  }
  // Gives the title of the right bar item's custom view when that view is a Button. If there is no
  // item, or its view is not a Button, it gives an empty string.
  std::string rightItemTitle(MyfootprintVC& screen) {
    auto item = screen.navigationItem().rightBarButtonItem();
    auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    return button ? button->title() : "";
  }
};

TEST_F(FootprintsTest, LoadsWithTheUserAndShowsNameAndFullWidthPrice) {
  servePages(1);
  auto screen = openFootprints();
  auto requests = app.requestsTo("app/User/my_footprint");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(own(requests[0]), (Fields{{"page", "1"}}));
  EXPECT_EQ(requests[0].fields.at("user_id"), demo::demoAccount().userId);
  EXPECT_EQ(screen->title(), "我的足迹");
  // Row 0 is goods 11 from page 1: its name, then the price "11.80" behind the full-width yen
  // sign.
  EXPECT_THAT(rowTexts(*screen->myFooterTableView(), 0), ::testing::ElementsAre("足迹11", "\uFFE511.80"));
  EXPECT_EQ(rightItemTitle(*screen), "清空");

  // Row 1 is goods 12, and selecting it passes "12" on as goods_commonid.
  app.selectRow(0, 1);
  auto detail = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->goods_commonid(), "12");
}

TEST_F(FootprintsTest, PullUpsStopOnceThePagePassesThePageAmount) {
  struct Case {
    int amount;
    std::vector<std::string> pagesAsked;  // by the pull-ups
    int rows;
  };
  // With amount 1 the single pull-up asks for page 2, which is empty, and stops there. With amount
  // 3 the pull-ups ask for 2, 3 and 4, which makes 3 pages * 2 = 6 rows.
  const Case cases[] = {{1, {"2"}, 2}, {3, {"2", "3", "4"}, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    servePages(c.amount);
    app.backend().clearRequests();
    auto screen = openFootprints();
    // Doing one pull-up more than the pages expected checks that, once the footer reaches
    // NoMoreData, a further pull-up sends nothing.
    for (size_t i = 0; i < c.pagesAsked.size() + 1; ++i) {
      app.pullUp();
      app.runUntilIdle();
    }
    std::vector<std::string> asked;
    for (const auto& f : sent("app/User/my_footprint")) asked.push_back(f.at("page"));
    // The first request sent is the load that opening the screen makes for page 1, so it is
    // dropped and only pages asked by pull-ups are compared.
    asked.erase(asked.begin());  // the first load
    EXPECT_EQ(asked, c.pagesAsked);
    EXPECT_EQ(screen->myFooterTableView()->numberOfRowsInSection(0), c.rows);
    EXPECT_EQ(screen->myFooterTableView()->refreshFooter()->state(), ui::RefreshState::NoMoreData);
    // Popping the screen lets the next case open a fresh screen on the same navigation stack.
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(FootprintsTest, LoadMoreTestsTheCodeBeforeThePageAmount) {
  servePages(3);
  auto screen = openFootprints();
  // No "pageamount" in a refused answer: the "Hacker!" rule still applies.
  app.backend().answer("app/User/my_footprint", Value{{"code", 0}, {"msg", "Hacker!"}});
  app.pullUp();
  app.runUntilIdle();
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
  // The footer goes back to Idle and not to NoMoreData, because the refused answer ends the load
  // before any page-amount check happens.
  EXPECT_EQ(screen->myFooterTableView()->refreshFooter()->state(), ui::RefreshState::Idle);
}

TEST_F(FootprintsTest, ALoadWithoutFootprintsEmptiesTheListAndKeepsTheClearButton) {
  servePages(1);
  auto screen = openFootprints();
  // An answer with pageamount "0" and no rows empties the table and shows a toast, while the clear
  // button stays in place.
  app.backend().answer("app/User/my_footprint", footprints({}, "1", "0"));
  app.pullDown();
  app.runUntilIdle();
  EXPECT_EQ(screen->myFooterTableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(app.toastTexts().back(), "暂时无数据");
  EXPECT_EQ(rightItemTitle(*screen), "清空");
}

TEST_F(FootprintsTest, ClearSendsAtOnceAndSucceedsOnAnyNonZeroCode) {
  struct Case {
    int code;
    int rows;
    std::string toast;
  };
  // Any non-zero code, here 1 or 3, empties the two rows and shows the success toast; code 0 keeps
  // both rows and shows the failure toast.
  const Case cases[] = {{1, 0, "清空数据成功"}, {3, 0, "清空数据成功"}, {0, 2, "数据清空失败，请稍后再试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    servePages(1);
    auto screen = openFootprints();
    app.backend().answer("app/User/del_footprint", Value{{"code", c.code}, {"msg", "Hacker!"}});
    app.clearToasts();
    // The clear button is tapped by its title, and the request goes out straight away.
    app.tap("清空");
    app.runUntilIdle();
    auto request = app.backend().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "app/User/del_footprint");
    // The clear request carries none of its own fields, only user_id.
    EXPECT_EQ(own(*request), Fields{});
    EXPECT_EQ(request->fields.at("user_id"), demo::demoAccount().userId);
    EXPECT_EQ(screen->myFooterTableView()->numberOfRowsInSection(0), c.rows);
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(rightItemTitle(*screen), "清空");
    screen->navigationController()->popViewControllerAnimated(false);
  }
}

TEST_F(FootprintsTest, BaseRightButtonStaysUntilRowsCome) {
  app.backend().answer("app/User/my_footprint", footprints({}, "1", "0"));
  auto screen = openFootprints();
  // Right after a load with no rows, the right item's view is still the base screen's own
  // rightNavBtn. Calling rightNavBtnClick directly clears the list and leaves that same button in
  // place.
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->customView(), screen->rightNavBtn());
  app.backend().answer("app/User/del_footprint", Value{{"code", 1}, {"msg", ""}});
  screen->rightNavBtnClick();
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts().back(), "清空数据成功");
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->customView(), screen->rightNavBtn());
}

}  // namespace
