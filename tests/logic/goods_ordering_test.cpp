/*
 * Checks that GoodsOrdering, driven by choose with the caller's request parameters, writes or
 * removes order_by_price, reports which label to highlight and flips the price direction on each
 * price choice. The direction survives composite and sales choices, so coming back to price
 * continues the alternation instead of restarting it. Choosing composite or sales removes only the
 * price key and leaves every other parameter as the caller set it.
 */
#include <gtest/gtest.h>

#include "logic/catalogue/GoodsOrdering.h"

namespace {

using catalogue::GoodsOrder;
using catalogue::GoodsOrdering;

// Each step's expected values are read after the step; a price step uses the direction
// nextPriceDescending held before it, so "2" follows true and "1" follows false.
TEST(GoodsOrderingTest, PriceAlternatesItsDirectionAcrossOtherChoices) {
  struct Step {
    GoodsOrder choice;
    const char* orderByPrice;  // nullptr: no key
    const char* mark;          // the price mark after the step
    bool nextDescending;
  };
  // Trace: next starts true, so price gives "2" and next false; price again gives "1" and next
  // true; composite keeps true, so the next price gives "2" again.
  const Step steps[] = {
      {GoodsOrder::Price, "2", "筛选2.png", false},       {GoodsOrder::Price, "1", "筛选.png", true},
      {GoodsOrder::Composite, nullptr, "筛选.png", true}, {GoodsOrder::Price, "2", "筛选2.png", false},
      {GoodsOrder::Sales, nullptr, "筛选2.png", false},   {GoodsOrder::Price, "1", "筛选.png", true},
  };
  GoodsOrdering ordering;
  Value params{{"page", "1"}, {"page_num", "20"}};
  std::string mark = "筛选.png";
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.choice));
    ordering.choose(s.choice, params);
    // The mark is recomputed only on price steps, so after composite or sales the table expects
    // the previous image to stay.
    if (s.choice == GoodsOrder::Price) mark = GoodsOrdering::priceMarkImage(ordering.priceDescending());
    Value expected{{"page", "1"}, {"page_num", "20"}};
    if (s.orderByPrice) expected["order_by_price"] = s.orderByPrice;
    EXPECT_EQ(params, expected);
    EXPECT_EQ(mark, s.mark);
    EXPECT_EQ(ordering.order(), s.choice);
    EXPECT_EQ(ordering.nextPriceDescending(), s.nextDescending);
    for (GoodsOrder label : {GoodsOrder::Composite, GoodsOrder::Sales, GoodsOrder::Price}) {
      EXPECT_EQ(ordering.highlights(label), label == s.choice);
    }
  }
}

// Composite with a descending next price is the starting state, and sales removes an
// order_by_price the caller set, here the integer 1, while goods_name and gc_id pass through.
TEST(GoodsOrderingTest, StartsAtCompositeAndKeepsOtherParameters) {
  GoodsOrdering ordering;
  EXPECT_EQ(ordering.order(), GoodsOrder::Composite);
  EXPECT_TRUE(ordering.nextPriceDescending());
  // Search and class parameters are not the ordering's.
  Value params{{"goods_name", "大米"}, {"gc_id", "3"}, {"order_by_price", 1}};
  ordering.choose(GoodsOrder::Sales, params);
  EXPECT_EQ(params, (Value{{"goods_name", "大米"}, {"gc_id", "3"}}));
}

}  // namespace
