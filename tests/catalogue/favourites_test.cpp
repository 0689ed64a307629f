// Favourites: loading and paging, rows, the empty-list label, delete by swipe, add-to-cart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GoodsScreenTest.h"
#include "catalogue/CollectVC.h"
#include "catalogue/CollectionCell.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/PullRefresh.h"
#include "shell/LoginVC.h"

namespace {

using catalogue::CollectVC;
using Fields = std::map<std::string, std::string>;
using Request = shoptest::FakeBackend::Request;

Value favourite(int n) {
  return Value{{"goods_id", std::to_string(n)},
               {"goods_name", "收藏" + std::to_string(n)},
               {"goods_price", std::to_string(n) + ".00"},
               {"goods_salenum", n * 2},
               {"goods_image", "http://127.0.0.1:1/none.png"},
               {"fav_time", "1700000000"}};
}

Value favourites(const std::vector<int>& ids, const std::string& page = "1") {
  Value list = Value::array();
  for (int n : ids) list.push_back(favourite(n));
  return Value{{"code", 1}, {"msg", ""}, {"data", {{"page", page}, {"list", list}}}};
}

class FavouritesTest : public GoodsScreenTest {
 protected:
  std::shared_ptr<CollectVC> openFavourites() { return open(std::make_shared<CollectVC>()); }
  std::vector<std::string> ids(const CollectVC& screen) {
    std::vector<std::string> out;
    for (const auto& m : screen.dataArray()) out.push_back(m->goods_id());
    return out;
  }
};

// The load sends only page 1 and fav_type goods as the screen's own fields, then user_id from the
// signed-in demo account, and it must leave the empty-list label hidden once rows arrive.
TEST_F(FavouritesTest, LoadsThePageWithTheUserAndShowsRowsWithFullWidthYen) {
  app.backend().answer("app/User/my_ollection", favourites({3, 4}));
  auto screen = openFavourites();
  auto requests = app.requestsTo("app/User/my_ollection");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(own(requests[0]), (Fields{{"page", "1"}, {"fav_type", "goods"}}));
  EXPECT_EQ(requests[0].fields.at("user_id"), demo::demoAccount().userId);
  EXPECT_EQ(screen->title(), "我的收藏");
  // Row 1 holds goods 4: its name, the price "4.00" behind the full-width yen sign U+FFE5, and
  // sales 4 * 2 = 8, which favourite builds from the number 4.
  EXPECT_THAT(rowTexts(*screen->collectTableView(), 1), ::testing::ElementsAre("收藏4", "\uFFE54.00", "销售8"));
  auto cell = std::dynamic_pointer_cast<catalogue::CollectionCell>(
      screen->collectTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  // The cell's image width constraint of 72 and the image layer's corner radius of 3 are fixed
  // values this screen sets on each row.
  EXPECT_EQ(cell->productImageViewWedth.constant, 72);
  EXPECT_EQ(cell->productImageView()->layer().cornerRadius, 3);
  EXPECT_TRUE(screen->label()->isHidden());

  // Selecting row 1 opens the detail screen with that row's goods_id, "4", as its goods_commonid.
  app.selectRow(0, 1);
  auto detail = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->goods_commonid(), "4");
}

// The empty-list label follows only the latest load: an empty first answer shows it with its fixed
// text, and a later load with rows hides it again.
TEST_F(FavouritesTest, EmptyLabelShowsExactlyWhenTheLastLoadFoundNothing) {
  app.backend().answer("app/User/my_ollection", favourites({}));
  auto screen = openFavourites();
  EXPECT_FALSE(screen->label()->isHidden());
  EXPECT_EQ(screen->label()->text(), "暂时还没有收藏哦、赶紧去逛逛");

  app.backend().answer("app/User/my_ollection", favourites({1, 2}));
  // Two pull-downs answered with the same two goods check that a refresh replaces the list rather
  // than appending to it, since the result is exactly 1 and 2 and not four rows.
  app.pullDown();
  app.runUntilIdle();
  app.pullDown();
  app.runUntilIdle();
  EXPECT_TRUE(screen->label()->isHidden());
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"1", "2"}));
}

// Pull-ups start at page 2, because the first load already asked for page 1, and paging stops when
// a page comes back with no rows.
TEST_F(FavouritesTest, PagingAsksFromPageTwoAndStopsOnAnEmptyPage) {
  // Pages 1 to 3 each hold page * 10 + 1 and page * 10 + 2, so page 2 gives 21 and 22, and page 4
  // or later is empty; each answer echoes the asked page back as text.
  app.backend().on("app/User/my_ollection", [](const Request& r) {
    const int page = std::stoi(r.fields.at("page"));
    if (page > 3) return shoptest::FakeBackend::Response(favourites({}, r.fields.at("page")));
    return shoptest::FakeBackend::Response(favourites({page * 10 + 1, page * 10 + 2}, r.fields.at("page")));
  });
  auto screen = openFavourites();
  for (const char* page : {"2", "3", "4"}) {
    app.pullUp();
    app.runUntilIdle();
    EXPECT_EQ(lastSent("app/User/my_ollection").at("page"), page);
  }
  // There are three pages of two rows, so 6 rows; the empty page 4 adds nothing and puts the
  // footer in NoMoreData without any toast.
  EXPECT_EQ(screen->collectTableView()->numberOfRowsInSection(0), 6);
  EXPECT_EQ(screen->collectTableView()->refreshFooter()->state(), ui::RefreshState::NoMoreData);
  EXPECT_TRUE(app.toastTexts().empty());
}

// One swipe-delete answer, with the goods ids that should be left afterwards, the exact toasts
// expected and whether the login screen ends up on top.
struct DeleteCase {
  const char* name;
  Value answer;
  std::vector<std::string> rows;
  std::vector<std::string> toasts;
  bool login;
};

// gtest calls PrintTo to show a parameter in failure output, so each case is printed by its name
// and not as raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public FavouritesTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, AnswerDecidesRowsToastsAndLogin) {
  const DeleteCase& c = GetParam();
  app.backend().answer("app/User/my_ollection", favourites({1, 2, 3}));
  app.backend().answer("app/User/del_ollection", c.answer);
  auto screen = openFavourites();
  app.clearToasts();
  app.swipeDelete(0, 1);
  app.runUntilIdle();
  auto request = app.backend().lastRequest();
  ASSERT_TRUE(request);
  // Swiping row 1 of goods 1, 2 and 3 sends ids "2" with type goods; the user_id field comes from
  // the demo account and is checked separately.
  EXPECT_EQ(own(*request), (Fields{{"ids", "2"}, {"type", "goods"}}));
  EXPECT_EQ(request->fields.at("user_id"), demo::demoAccount().userId);
  EXPECT_EQ(ids(*screen), c.rows);
  EXPECT_EQ(app.toastTexts(), c.toasts);
  EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login);
}

// Code 1 removes goods 2 and shows the success toast. Code 0 keeps all three rows and shows the
// failure toast, except when msg is exactly "Hacker!": then no toast appears and the login screen
// opens.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTest,
    ::testing::Values(
        DeleteCase{"Deleted", {{"code", 1}, {"msg", ""}}, {"1", "3"}, {"删除数据成功"}, false},
        DeleteCase{"Refused", {{"code", 0}, {"msg", "不行"}}, {"1", "2", "3"}, {"删除数据失败，请稍后再试"}, false},
        DeleteCase{"Hacker", {{"code", 0}, {"msg", "Hacker!"}}, {"1", "2", "3"}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FavouritesTest, DeleteRemovesTheFavouriteByGoodsIdAfterTheListChanged) {
  app.backend().answer("app/User/my_ollection", favourites({1, 2, 3}));
  app.backend().answer("app/User/del_ollection", Value{{"code", 1}, {"msg", ""}});
  auto screen = openFavourites();
  // Holding del_ollection keeps the delete answer back, so the list can be reloaded while the
  // delete request is still waiting.
  app.backend().hold("app/User/del_ollection");
  app.swipeDelete(0, 0);  // goods 1; its answer waits
  // In the new list goods 1 has moved from row 0, where it was swiped, to row 2.
  app.backend().answer("app/User/my_ollection", favourites({7, 8, 1}));
  app.pullDown();  // the list changes meanwhile
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/User/del_ollection"), 1);
  ASSERT_EQ(ids(*screen), (std::vector<std::string>{"7", "8", "1"}));
  app.backend().release("app/User/del_ollection");
  app.runUntilIdle();
  // When the held answer comes in, goods 1 is removed by its id rather than by the swiped row
  // index, which would have removed goods 7, so 7 and 8 are left.
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"7", "8"}));
  EXPECT_TRUE(screen->label()->isHidden());

  // Deleting the last row leaves the table empty without the label.
  app.backend().answer("app/User/my_ollection", favourites({5}));
  app.pullDown();
  app.runUntilIdle();
  app.backend().answer("app/User/del_ollection", Value{{"code", 1}, {"msg", ""}});
  app.swipeDelete(0, 0);
  app.runUntilIdle();
  // After the only row is deleted the list is empty, yet the label stays hidden: only a load that
  // finds nothing shows it, and a delete does not.
  EXPECT_TRUE(screen->dataArray().empty());
  EXPECT_TRUE(screen->label()->isHidden());
}

TEST_F(FavouritesTest, AddToCartSucceedsOnAnyNonZeroCode) {
  struct Case {
    int code;
    bool tip;
    std::vector<std::string> toasts;
  };
  // In this screen any non-zero code counts as success and shows the tip, even -1. Only 0 shows
  // the failure toast, and the "Hacker!" msg sent below has no effect here.
  const Case cases[] = {{1, true, {}}, {2, true, {}}, {-1, true, {}}, {0, false, {"添加失败，请稍后再试"}}};
  app.backend().answer("app/User/my_ollection", favourites({1, 2}));
  auto screen = openFavourites();
  auto tip = screen->tipView();
  // On a 320 by 568 screen the tip sits at x 30 and y 568 * 0.375 = 213, with width 320 - 60 = 260
  // and height 568 / 4 = 142.
  EXPECT_EQ(tip->frame(), ui::Rect(30, 568 * 0.375, 320 - 60, 568 / 4.0));
  EXPECT_EQ(tip->backgroundColor(), ui::Color::fromRGB255(80, 81, 82));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    app.clearToasts();
    app.backend().answer("app/cart/add", Value{{"code", c.code}, {"msg", "Hacker!"}});
    auto cell = std::dynamic_pointer_cast<catalogue::CollectionCell>(
        screen->collectTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    app.tap(cell->addButton());
    app.runUntilIdle();
    // Row 1 is goods 2, and add-to-cart sends it with a quantity of 1.
    EXPECT_EQ(lastSent("app/cart/add"), (Fields{{"goods_id", "2"}, {"goods_num", "1"}}));
    EXPECT_EQ(!tip->isHidden(), c.tip);
    EXPECT_EQ(app.toastTexts(), c.toasts);
    // The tip is still up at 1.4 s and gone by 1.5 s. For code 0 c.tip is false, so both checks
    // expect it hidden the whole time.
    app.advance(1.4);
    EXPECT_EQ(!tip->isHidden(), c.tip);
    app.advance(0.1);
    EXPECT_TRUE(tip->isHidden());
  }
}

}  // namespace
