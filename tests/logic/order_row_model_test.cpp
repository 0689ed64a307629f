/*
 * Tests AllGoodsOrders::modelWithDic, which copies only the keys the row declares from an answer
 * dictionary. Typed getters read those keys as text or as a JSON value, a missing key reads as
 * empty, and keys the row does not declare are dropped.
 */
#include "logic/shopping/AllGoodsOrders.h"

#include <gtest/gtest.h>

namespace {

using shopping::AllGoodsOrders;

// order_state arrives as the number 20: the getter gives the text "20" while valueForKey still
// holds the number, so only the getter converts. goods and goods_spec are not declared and read
// back null, and goods_name, declared but absent, reads "".
TEST(AllGoodsOrdersTest, FillsDeclaredKeysAsTheyComeAndDropsTheRest) {
  const Value goods = Value::array({Value{{"goods_id", "7"}}, Value{{"goods_id", 8}}});
  auto row = AllGoodsOrders::modelWithDic(Value{{"order_state", 20},
                                                {"pay_sn", "PS1"},
                                                {"order_amount", "12.50"},
                                                {"order_goods", goods},
                                                {"goods", Value::array({1, 2})},
                                                {"goods_spec", "x"}});
  EXPECT_EQ(row->order_state(), "20");
  EXPECT_TRUE(row->valueForKey("order_state").is_number());
  EXPECT_EQ(row->pay_sn(), "PS1");
  EXPECT_EQ(row->order_amount(), "12.50");
  EXPECT_EQ(row->order_goods(), goods);
  EXPECT_TRUE(row->valueForKey("goods").is_null());
  EXPECT_TRUE(row->valueForKey("goods_spec").is_null());
  EXPECT_EQ(row->goods_name(), "");
}

// An empty object, null in place of an object and a null member all give empty text and a null
// order_goods.
TEST(AllGoodsOrdersTest, EmptyOrMissingKeysReadEmpty) {
  for (const Value& dic : {Value::object(), Value(nullptr), Value{{"pay_sn", nullptr}}}) {
    auto row = AllGoodsOrders::modelWithDic(dic);
    EXPECT_EQ(row->pay_sn(), "") << dic.dump();
    EXPECT_EQ(row->store_name(), "") << dic.dump();
    EXPECT_TRUE(row->order_goods().is_null()) << dic.dump();
  }
}

}  // namespace
