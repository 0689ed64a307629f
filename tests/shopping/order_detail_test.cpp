// The order detail: the request, the header, footer and goods rows, and the answers it refuses.
#include <gtest/gtest.h>

#include "OrderScreenTest.h"
#include "logic/shopping/OrderModel.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TextView.h"
#include "shell/LoginVC.h"
#include "shopping/OrderDetailViews.h"
#include "shopping/OrderDetailsVC.h"

namespace {

using shopping::OrderDetailsVC;

// Builds a my_order_details answer with the given code, which may be a number or text, and the
// given message. Its data holds two orders, the first with two goods and the second with one, so a
// filled detail shows three rows. order_amount (1.00) differs from order_goods_price_total
// (35.20), so the footer check can tell which one is shown. "unknown" is a key the model is
// checked to read as empty text.
Value detailAnswer(const Value& code, const std::string& msg) {
  // Each goods entry is named "商品" plus its id, and its image URL ends in that id, so every row
  // and icon can be matched to its entry.
  auto goods = [](const std::string& id, const std::string& num) {
    return Value{{"goods_id", id},
                 {"goods_name", "商品" + id},
                 {"goods_num", num},
                 {"goods_image", "http://127.0.0.1:1/" + id + ".png"}};
  };
  return Value{{"code", code},
               {"msg", msg},
               {"data",
                {{"pay_sn", "PS7"},
                 {"add_time", "2026-12-01 08:00:00"},
                 {"order_amount", "1.00"},
                 {"order_goods_price_total", "35.20"},
                 {"unknown", "x"},
                 {"address_info",
                  {{"member_name", "王芳"},
                   {"mob_phone", "13900001111"},
                   {"area_info", "河南省 郑州市"},
                   {"address", "幸福路8号"}}},
                 {"order", {{{"goods", {goods("1", "2"), goods("2", "1")}}}, {{"goods", {goods("3", "5")}}}}}}}};
}

class OrderDetailTest : public OrderScreenTest {
 protected:
  // The order id is set before open because the request sent as the screen opens carries it, under
  // the field name pay_sn.
  std::shared_ptr<OrderDetailsVC> openDetail() {
    auto detail = std::make_shared<OrderDetailsVC>();
    detail->setOrder_id("PS7");
    return open(detail);
  }
  static std::vector<std::string> rows(OrderDetailsVC& detail) {
    std::vector<std::string> out;
    auto table = detail.orderDetalsTableView();
    for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
      auto cell = std::dynamic_pointer_cast<shopping::OrderDetailCell>(
          table->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0)));
      out.push_back(cell ? cell->goodsName()->text() + " " + cell->goodsNum()->text() : "<none>");
    }
    return out;
  }
};

TEST_F(OrderDetailTest, ShowsTheAddressTheGoodsOfEveryOrderAndTheTotals) {
  // The answer is registered before the screen opens because the detail asks for it while opening.
  app.backend().answer("app/User/my_order_details", detailAnswer(1, "获取成功"));
  auto detail = openDetail();
  EXPECT_EQ(detail->title(), "订单详情");
  EXPECT_EQ(sent("app/User/my_order_details"), (std::vector<Fields>{{{"pay_sn", "PS7"}}}));
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"获取成功"}));
  // Goods of both orders are flattened into one section in answer order, 2 + 1 = three rows. Each
  // number is shown with a "数量" prefix in front of goods_num.
  EXPECT_EQ(rows(*detail), (std::vector<std::string>{"商品1 数量2", "商品2 数量1", "商品3 数量5"}));

  auto table = detail->orderDetalsTableView();
  auto header = std::dynamic_pointer_cast<shopping::OrderDetailHeaderView>(table->headerViewForSection(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->storeNameAndPhoneLab()->text(), "王芳    13900001111");
  EXPECT_EQ(header->area_infoTextView()->text(), "河南省 郑州市    幸福路8号");
  auto footer = std::dynamic_pointer_cast<shopping::OrderTabViewFootView>(table->footerViewForSection(0));
  ASSERT_TRUE(footer);
  EXPECT_EQ(footer->order_amountLab()->text(), "\uFFE535.20");
  EXPECT_EQ(footer->order_amount2Lab()->text(), "\uFFE535.20");
  EXPECT_EQ(footer->orderLab()->text(), "PS7");
  EXPECT_EQ(footer->addTimeLab()->text(), "2026-12-01 08:00:00");
  EXPECT_EQ(detail->orderModel().textForKey("unknown"), "");
  auto cell =
      std::dynamic_pointer_cast<shopping::OrderDetailCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  EXPECT_EQ(ui::ImageLoader::requestedURL(*cell->goodsIcon()), "http://127.0.0.1:1/1.png");
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
}

TEST_F(OrderDetailTest, RefusedAnswersAndNoNetworkLeaveTheDetailEmpty) {
  struct Case {
    const char* name;
    Value answer;
    bool reachable;
    std::vector<std::string> toasts;
    size_t requests;
    bool login = false;
  };
  // A text code "1" still gets its toast but leaves the goods empty, and a refusal shows no toast.
  // With no network no request goes out and only the no-response toast appears. A "Hacker!"
  // refusal opens the login screen and clears the token.
  const Case cases[] = {
      {"code as text", detailAnswer("1", "获取成功"), true, {"获取成功"}, 1},
      {"refused", detailAnswer(0, "订单不存在"), true, {}, 1},
      {"no network", detailAnswer(1, "获取成功"), false, {"服务器无响应，请稍后重试"}, 0},
      {"hacker", detailAnswer(0, "Hacker!"), true, {}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reachability is changed and the loop run to idle before toasts and requests are cleared, so
    // nothing set off by that change is counted in this case.
    app.setReachable(c.reachable);
    app.runUntilIdle();
    app.clearToasts();
    app.backend().clearRequests();
    app.backend().answer("app/User/my_order_details", c.answer);
    auto detail = openDetail();
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.requestsTo("app/User/my_order_details").size(), c.requests);
    EXPECT_TRUE(detail->goods_Mutlist().empty());
    auto header = std::dynamic_pointer_cast<shopping::OrderDetailHeaderView>(
        detail->orderDetalsTableView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->storeNameAndPhoneLab()->text(), "");
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    EXPECT_EQ(core::SaveInfo::shareSaveInfo().token().is_null(), c.login);
    // The login screen is dismissed and the detail popped so that the next case opens on the same
    // navigation stack.
    if (auto login = app.screenAs<shell::LoginVC>()) login->dismissViewControllerAnimated(false);
    detail->navigationController()->popViewControllerAnimated(false);
  }
}

}  // namespace
