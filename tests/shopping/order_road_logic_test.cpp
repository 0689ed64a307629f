// The order road's texts and answer reading, without a window: the confirmation answer, the
// placed order, the countdown, the amount and the payment page's address rules.
#include <gtest/gtest.h>

#include "logic/shopping/AllGoodsOrders.h"
#include "logic/shopping/OrderConfirmation.h"
#include "shopping/OrderIsOverVC.h"
#include "shopping/PayWebView.h"

namespace {

using shopping::OrderConfirmation;

// Builds one spec entry with the given name and value.
Value roadSpec(const char* name, const char* value) { return Value{{"sp_name", name}, {"sp_value_name", value}}; }

// Confirmation data with two stores. It mixes a text and a numeric goods_num_total, has a spec
// list broken by an empty name, and has one goods entry with no goods_spec at all.
Value roadTwoStores() {
  return Value{
      {"address",
       {{"area_info", "河南省 郑州市 "}, {"tel_phone", "13800138000"}, {"true_name", "张三"}, {"address", "一号路"}}},
      {"order_goods_price_total", "12.5"},
      {"cart",
       {{{"store_name", "甲店"},
         {"goods_num_total", "3"},
         {"goods_price_total", "12.5"},
         {"goods",
          {{{"goods_name", "大米"}, {"goods_spec", {roadSpec("颜色", "白"), roadSpec("重量", "5kg")}}},
           {{"goods_name", "面粉"}, {"goods_spec", Value::array()}}}}},
        {{"store_name", "乙店"},
         {"goods_num_total", 2},
         {"goods_price_total", "1234567.89"},
         {"goods",
          {{{"goods_name", "菜籽油"},
            {"goods_spec", {roadSpec("容量", "1L"), roadSpec("", "x"), roadSpec("产地", "河南")}}},
           {{"goods_name", "花生"}}}}}}}};
}

TEST(OrderConfirmationTest, ReadsStoresGoodsAndEachGoodsOwnSpecs) {
  const OrderConfirmation c = OrderConfirmation::fromData(roadTwoStores());
  EXPECT_EQ(c.receiverText(), "张三13800138000");
  EXPECT_EQ(c.addressText(), "河南省 郑州市 一号路");
  // The total is shown as the answer gives it, 12.5, while storeMoneyText pads a store's total to
  // two decimals.
  EXPECT_EQ(c.totalText(), "\uFFE512.5元");
  ASSERT_EQ(c.numberOfSections(), 2);
  EXPECT_EQ(c.numberOfRows(0), 2);
  EXPECT_EQ(c.numberOfRows(1), 2);
  EXPECT_EQ(c.goodsSpecArray().size(), 4u);
  EXPECT_EQ(c.store(1)->store_name(), "乙店");
  EXPECT_EQ(c.goods(1, 0)->goods_name(), "菜籽油");

  // Each spec is written as name:value followed by ten spaces, and the specs are joined in order.
  const std::string ten(10, ' ');
  EXPECT_EQ(shopping::specLine(c.specs(0, 0)), "颜色:白" + ten + "重量:5kg" + ten);
  EXPECT_EQ(shopping::specLine(c.specs(0, 1)), "");
  // The empty-named spec ends the line, so 产地 after it is never shown.
  EXPECT_EQ(shopping::specLine(c.specs(1, 0)), "容量:1L" + ten);  // stops at the empty name
  EXPECT_EQ(shopping::specLine(c.specs(1, 1)), "");

  // The count is read from both the text "3" and the number 2.
  EXPECT_EQ(shopping::storeCountText(*c.store(0)), "商品共3件，合计：");
  EXPECT_EQ(shopping::storeCountText(*c.store(1)), "商品共2件，合计：");
  // Totals are padded to two decimals, so 12.5 becomes 12.50, while 1234567.89 stays as it is.
  EXPECT_EQ(shopping::storeMoneyText(*c.store(0)), "\uFFE512.50");
  EXPECT_EQ(shopping::storeMoneyText(*c.store(1)), "\uFFE51234567.89");
}

// Data shapes range from null through wrong types to stores without goods and specs that are not a
// list. Indices from -1 to one past the end in both directions must never read outside the arrays.
TEST(OrderConfirmationTest, AnyShapeOfDataReadsWithoutIndexingPastTheEnd) {
  const Value shapes[] = {
      nullptr,
      Value::array(),
      Value{{"cart", "none"}, {"address", "none"}},
      Value{{"cart", Value::array()}},
      Value{{"cart", {{{"store_name", "空店"}}}}},
      Value{{"cart", {{{"store_name", "店"}, {"goods", {{{"goods_name", "x"}, {"goods_spec", "bad"}}}}}}}},
  };
  // Each shape is checked as an index sweep: goods exist exactly inside the counts, and no shape
  // yields a spec line.
  for (const Value& data : shapes) {
    SCOPED_TRACE(data.dump());
    const OrderConfirmation c = OrderConfirmation::fromData(data);
    EXPECT_EQ(c.sectionStateArray().size(), c.dataArray().size());
    // Starting at -1 and ending one past the counts probes both edges of every section and row.
    for (int s = -1; s <= c.numberOfSections(); ++s) {
      for (int r = -1; r <= c.numberOfRows(s); ++r) {
        const bool inside = s >= 0 && s < c.numberOfSections() && r >= 0 && r < c.numberOfRows(s);
        EXPECT_EQ(c.goods(s, r) != nullptr, inside);
        // None of these shapes has a usable spec list, so every spec line is empty, including
        // those for indices out of range.
        EXPECT_EQ(shopping::specLine(c.specs(s, r)), "");
      }
    }
    // A store index equal to the section count finds no store.
    EXPECT_EQ(c.store(c.numberOfSections()), nullptr);
  }
  EXPECT_EQ(OrderConfirmation::fromData(nullptr).receiverText(), "");
  // A store with no goods list counts as a section with zero rows.
  EXPECT_EQ(OrderConfirmation::fromData(Value{{"cart", {{{"store_name", "空店"}}}}}).numberOfRows(0), 0);
}

// placedOrderFrom needs a non-empty pay_sn from the order list and an order_goods_price_total. It
// takes the last entry that has a pay_sn, so when the final entry lacks one, "A" from the entry
// before is used.
TEST(PlacedOrderTest, NeedsAPaySerialNumberAndATotal) {
  struct Case {
    const char* name;
    Value data;
    std::optional<std::string> paySn;
  };
  // A numeric pay_sn 77 is read as the text "77". Missing the list, the total or a non-empty
  // pay_sn gives nothing.
  const Case cases[] = {
      {"the last entry's",
       {{"order_goods_price_total", "9.90"}, {"order", {{{"pay_sn", "A"}}, {{"pay_sn", "B"}}}}},
       "B"},
      {"one entry", {{"order_goods_price_total", 9.9}, {"order", {{{"pay_sn", 77}}}}}, "77"},
      {"last without", {{"order_goods_price_total", "1"}, {"order", {{{"pay_sn", "A"}}, {{"order_id", "2"}}}}}, "A"},
      {"empty list", {{"order_goods_price_total", "1"}, {"order", Value::array()}}, std::nullopt},
      {"no list", {{"order_goods_price_total", "1"}, {"order", {{"pay_sn", "A"}}}}, std::nullopt},
      {"empty pay_sn", {{"order_goods_price_total", "1"}, {"order", {{{"pay_sn", ""}}}}}, std::nullopt},
      {"no total", {{"order", {{{"pay_sn", "A"}}}}}, std::nullopt},
      {"no data", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's data is wrapped as a successful answer with code 1.
    const auto placed = shopping::placedOrderFrom(Value{{"code", 1}, {"msg", ""}, {"data", c.data}});
    ASSERT_EQ(placed.has_value(), c.paySn.has_value());
    if (placed) {
      EXPECT_EQ(placed->pay_sn, *c.paySn);
    }
  }
  // Without code or msg the data is still read, and a numeric total 9.9 is kept as the text "9.9".
  EXPECT_EQ(
      shopping::placedOrderFrom(Value{{"data", {{"order_goods_price_total", 9.9}, {"order", {{{"pay_sn", "A"}}}}}}})
          ->order_goods_price_total,
      "9.9");
}

// The remaining time is 86400 minus the ticks. For example, 3661 ticks leave 82739 seconds, which
// is 22 : 58 : 59.
TEST(OrderCountdownTest, TextsFromTheFirstTickToTheEnd) {
  struct Case {
    double ticks;
    int remaining;
    const char* text;
  };
  const Case cases[] = {
      {1, 86399, "(23 : 59 : 59 后自动关闭订单)"},
      {3661, 82739, "(22 : 58 : 59 后自动关闭订单)"},
      {86399, 1, "(00 : 00 : 01 后自动关闭订单)"},
  };
  for (const auto& c : cases) {
    // Checks both steps: ticks to seconds, then seconds to the notice text.
    EXPECT_EQ(shopping::remainingCloseSeconds(c.ticks), c.remaining);
    EXPECT_EQ(shopping::countdownText(c.remaining), c.text);
  }
  // At 86400 ticks nothing remains.
  EXPECT_EQ(shopping::remainingCloseSeconds(86400), 0);
  EXPECT_EQ(shopping::remainingCloseSeconds(86399.5), 0);
  // The test expects a tick count far beyond the int range to yield INT32_MIN.
  EXPECT_EQ(shopping::remainingCloseSeconds(1e300), INT32_MIN);
}

// Amounts are shown with two decimals after the half-width yen sign.
TEST(OrderCountdownTest, AmountInTwoDecimals) {
  EXPECT_EQ(shopping::orderAmountText("12.5"), "\u00A512.50");
  EXPECT_EQ(shopping::orderAmountText("1234567.89"), "\u00A51234567.89");
  // Text that is not a number, and empty text, both show 0.00.
  EXPECT_EQ(shopping::orderAmountText("免费"), "\u00A50.00");
  EXPECT_EQ(shopping::orderAmountText(""), "\u00A50.00");
}

// The return address is the host followed by a fixed path, and only that exact text matches.
TEST(PaymentAddressTest, OnlyTheWholeReturnAddressMatchesAndLogsCarryNoQuery) {
  const std::string host = "shop.example:8080";
  const std::string exact = "http://shop.example:8080/index.php/app/Return/success";
  EXPECT_EQ(shopping::paymentReturnAddress(host), exact);
  EXPECT_TRUE(shopping::isPaymentReturnAddress(exact, host));
  // Near misses that must not match are a query, a fragment, a trailing slash, https, a lowercase
  // path segment, the host without its port, and empty text.
  for (const std::string& near : {exact + "?a=1", exact + "#x", exact + "/", "https" + exact.substr(4),
                                  std::string("http://shop.example:8080/index.php/app/return/success"),
                                  std::string("http://shop.example/index.php/app/Return/success"), std::string()}) {
    EXPECT_FALSE(shopping::isPaymentReturnAddress(near, host)) << near;
  }

  // Log addresses drop the query but keep the scheme, host, port and path.
  EXPECT_EQ(shopping::addressForLog("http://h:1/pay/page?pay_sn=9&sign=abc"), "http://h:1/pay/page");
  // User info and the fragment are dropped as well.
  EXPECT_EQ(shopping::addressForLog("https://user:pw@h/p#frag"), "https://h/p");
  EXPECT_EQ(shopping::addressForLog("https://h?x=1"), "https://h");
  // An address without "//" is returned as it is.
  EXPECT_EQ(shopping::addressForLog("about:blank"), "about:blank");
}

}  // namespace
