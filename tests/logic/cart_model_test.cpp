// The cart model without a window: loading, selection by goods, store and select-all, exact
// totals and their texts, the id lists, removal, quantity checks and row tags.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CartAnswers.h"
#include "logic/shopping/CartState.h"
#include "logic/shopping/ShoppingCartModel.h"

namespace cart_model_test {

using shopping::CartPosition;
using shopping::CartState;
using shopping::QuantityChange;
using shopping::QuantityVerdict;

using cartanswer::answerWith;
using cartanswer::goodsEntry;
using cartanswer::storeEntry;
using Goods = cartanswer::Goods;

// Two stores: "a" with goods 11 and 12, "b" with goods 13.
CartState twoStores() {
  CartState cart;
  // Later tests index store "a" as 0 and store "b" as 1.
  cart.load(answerWith(Value{{"a", storeEntry("甲店", {{"11"}, {"12"}})}, {"b", storeEntry("乙店", {{"13"}})}}));
  return cart;
}

TEST(CartModelTest, LoadBuildsStoresGoodsAndSpecsWithNothingSelected) {
  CartState cart;
  // The array under "2" is no store object and is skipped, as is the non-object goods "x". Three
  // entries therefore yield two stores and three goods, every store starts in state "1" and no
  // goods is selected.
  cart.load(answerWith(Value{
      {"1", storeEntry("甲店", {{"11", "1.00", "1", "9", {{"N1", "V1"}, {"N2", "V2"}}}, {"12"}}, "3", "12.00")},
      {"2", Value::array({1, 2})},  // not a store object
      {"3", Value{{"store_name", "丙店"}, {"goods", Value::array({"x", goodsEntry({"13"}, "丙店")})}}},
  }));
  ASSERT_EQ(cart.storeCount(), 2u);
  EXPECT_EQ(cart.rowCount(0), 2u);
  EXPECT_EQ(cart.rowCount(1), 1u);
  // Row 0 of the second store is the goods from entry "3", whose cart id is 13.
  EXPECT_EQ(cart.goodsAt(1, 0)->cart_id, "13");
  EXPECT_EQ(cart.goodsSpecArray().size(), 3u);
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"1", "1"}));
  // Each name:value pair of a spec is followed by padding spaces. Goods without a spec, or
  // positions outside the cart, give an empty text, and goodsAt gives nullptr.
  EXPECT_EQ(cart.specText(0, 0), "N1:V1          N2:V2          ");
  EXPECT_EQ(cart.specText(0, 1), "");
  EXPECT_EQ(cart.specText(1, 0), "");
  EXPECT_EQ(cart.specText(5, 0), "");
  EXPECT_EQ(cart.storeAt(0)->goods_num_total, "3");
  EXPECT_FALSE(cart.goodsAt(0, 0)->isSelected);
  EXPECT_EQ(cart.goodsAt(2, 0), nullptr);
  EXPECT_EQ(cart.goodsAt(0, 2), nullptr);
  EXPECT_EQ(cart.collectCartIds(), "");
  EXPECT_FALSE(cart.updateAllButtonState());
}

TEST(CartModelTest, AnswersWithoutStoresGiveAnEmptyCart) {
  // Every one of these answers, including one with no data at all, must replace an already loaded
  // cart with an empty one. On an empty cart, all the select-all queries answer false.
  const Value answers[] = {answerWith(Value::object()), answerWith(Value::array()), answerWith(nullptr),
                           Value{{"code", 1}, {"data", Value::array()}}, Value{{"code", 1}}};
  for (const Value& answer : answers) {
    SCOPED_TRACE(answer.dump());
    CartState cart = twoStores();
    cart.load(answer);
    EXPECT_EQ(cart.storeCount(), 0u);
    EXPECT_TRUE(cart.totalPriceArray().empty());
    EXPECT_TRUE(cart.goodsSpecArray().empty());
    EXPECT_FALSE(cart.updateAllButtonState());
    EXPECT_FALSE(cart.allPayClick());
    EXPECT_FALSE(cart.allClick());
  }
}

TEST(CartModelTest, TotalsAndTextsAreExact) {
  struct Case {
    const char* name;
    std::vector<Goods> goods;
    std::vector<bool> selected;
    std::string total;
  };
  // Totals are summed exactly in cents. 33333.33 × 3 gives 99999.99, and 0.10 × 3 + 0.20 gives
  // 0.50 with no floating-point drift. A price or count that is not a number counts as zero, and
  // 1.005 rounds half up to 1.01.
  const Case cases[] = {
      {"one goods at 33333.33 times 3", {{"11", "33333.33", "3"}}, {true}, "合计:\uFFE599999.99元"},
      {"tenths add up", {{"11", "0.10", "3"}, {"12", "0.20", "1"}}, {true, true}, "合计:\uFFE50.50元"},
      {"only selected goods count", {{"11", "5.00", "2"}, {"12", "7.00", "1"}}, {false, true}, "合计:\uFFE57.00元"},
      {"nothing selected", {{"11", "5.00", "2"}}, {false}, "合计:\uFFE50.00元"},
      {"no number reads as zero", {{"11", "abc", "2"}, {"12", "3.5", "x"}}, {true, true}, "合计:\uFFE50.00元"},
      {"a third decimal rounds half up", {{"11", "1.005", "1"}}, {true}, "合计:\uFFE51.01元"},
      {"large amounts", {{"11", "1234567.89", "1000"}}, {true}, "合计:\uFFE51234567890.00元"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CartState cart;
    cart.load(answerWith(Value{{"s", storeEntry("店", c.goods)}}));
    for (std::size_t r = 0; r < c.selected.size(); ++r) {
      if (c.selected[r]) cart.toggleGoods(0, r);
    }
    // The total is computed explicitly after the selection changes and before its text is read.
    cart.computeTotal();
    EXPECT_EQ(cart.totalText(), c.total);
  }
  // The text shown before any computation lacks the trailing character that totalText appends.
  EXPECT_EQ(CartState::loadedTotalText(), "合计:\uFFE50.00");
}

TEST(CartModelTest, StoreFooterShowsTheStoreTotalsExactly) {
  struct Case {
    std::string num, price, text;
  };
  // The footer joins the store's goods_num_total and its price, which always shows two decimals:
  // 12.5 gives 12.50, an empty price gives 0.00, and an empty count leaves its slot empty.
  const Case cases[] = {
      {"5", "1234567.89", "小计(共5件):\uFFE51234567.89"},
      {"2", "12.5", "小计(共2件):\uFFE512.50"},
      {"", "", "小计(共件):\uFFE50.00"},
  };
  for (const Case& c : cases) {
    CartState cart;
    cart.load(answerWith(Value{{"s", storeEntry("店", {{"11"}}, c.num, c.price)}}));
    EXPECT_EQ(cart.storeFooterText(0), c.text) << c.price;
  }
  // A store index that does not exist gives an empty footer.
  EXPECT_EQ(CartState().storeFooterText(0), "");
}

TEST(CartModelTest, GoodsToggleMovesTheStoreAndTheSelectAllStates) {
  CartState cart = twoStores();
  cart.toggleGoods(1, 0);  // store b complete
  // Store states are texts: "2" when every goods of the store is selected, "1" otherwise. The
  // select-all state is true only when every store is "2".
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(cart.updateAllButtonState());
  cart.toggleGoods(0, 0);
  EXPECT_EQ(cart.sectionStateArray()[0], "1");
  EXPECT_FALSE(cart.storeCircleSelected(0));
  cart.toggleGoods(0, 1);
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"2", "2"}));
  EXPECT_TRUE(cart.storeCircleSelected(0));
  EXPECT_TRUE(cart.updateAllButtonState());
  EXPECT_TRUE(cart.allPayClick());
  EXPECT_TRUE(cart.allClick());
  cart.toggleGoods(0, 1);  // unselect one
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(cart.updateAllButtonState());
  EXPECT_FALSE(cart.allPayClick());
  // Toggling a position outside the cart returns false.
  EXPECT_FALSE(cart.toggleGoods(0, 2));
  EXPECT_FALSE(cart.toggleGoods(2, 0));
}

TEST(CartModelTest, StoreToggleSelectsAPartlySelectedStoreWhole) {
  CartState cart = twoStores();
  cart.toggleGoods(0, 0);
  // Toggling a partly selected store selects all of its goods; toggling it again, now complete,
  // clears them all.
  cart.toggleStore(0);
  EXPECT_TRUE(cart.goodsAt(0, 0)->isSelected);
  EXPECT_TRUE(cart.goodsAt(0, 1)->isSelected);
  EXPECT_EQ(cart.sectionStateArray()[0], "2");
  EXPECT_EQ(cart.collectCartIds(), "11,12,");
  cart.toggleStore(0);
  EXPECT_FALSE(cart.goodsAt(0, 0)->isSelected);
  EXPECT_FALSE(cart.goodsAt(0, 1)->isSelected);
  EXPECT_EQ(cart.sectionStateArray()[0], "1");
  EXPECT_FALSE(cart.toggleStore(2));
}

TEST(CartModelTest, SelectAllFromEitherBarAndTheBarsAgreeAfterwards) {
  CartState cart = twoStores();
  // Selecting from the settlement bar returns the new state but leaves the derived select-all flag
  // alone, so allClick stays false until updateAllButtonState runs.
  EXPECT_TRUE(cart.selectAllFromSettlementBar());
  EXPECT_EQ(cart.collectCartIds(), "11,12,13,");
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"2", "2"}));
  EXPECT_FALSE(cart.allClick());  // until the states are derived
  EXPECT_TRUE(cart.updateAllButtonState());
  EXPECT_TRUE(cart.allClick());
  // The edit bar now starts from "on": its tap clears everything.
  EXPECT_FALSE(cart.selectAllFromEditBar());
  EXPECT_EQ(cart.collectCartIds(), "");
  EXPECT_EQ(cart.sectionStateArray(), (std::vector<std::string>{"1", "1"}));
  EXPECT_FALSE(cart.updateAllButtonState());
  EXPECT_FALSE(cart.allPayClick());

  CartState empty;
  // On an empty cart the tap still reports true, yet updateAllButtonState reports false because
  // there are no goods.
  EXPECT_TRUE(empty.selectAllFromSettlementBar());
  EXPECT_FALSE(empty.updateAllButtonState());
}

TEST(CartModelTest, CartIdsFollowStoresAndGoodsWithATrailingComma) {
  CartState cart = twoStores();
  EXPECT_EQ(cart.collectCartIds(), "");
  cart.toggleGoods(1, 0);
  cart.toggleGoods(0, 0);
  // Ids are listed store by store, then goods by goods, each followed by a comma, whatever the
  // order of the taps: 13 was selected first, yet 11 comes first.
  EXPECT_EQ(cart.collectCartIds(), "11,13,");
  // The pieces are the same ids, one per entry, each still carrying its comma.
  EXPECT_EQ(cart.collectCartIdPieces(), (std::vector<std::string>{"11,", "13,"}));
}

TEST(CartModelTest, RemovingAStoresOnlyGoodsRemovesTheStore) {
  CartState cart;
  cart.load(answerWith(Value{{"a", storeEntry("甲店", {{"11", "1", "1", "9", {{"A", "1"}}}, {"12"}})},
                             {"b", storeEntry("乙店", {{"13", "1", "1", "9", {{"B", "2"}}}})},
                             {"c", storeEntry("丙店", {{"14", "1", "1", "9", {{"C", "3"}}}})}}));
  cart.toggleGoods(0, 1);
  // Removing the only goods of store "b" drops the store, so "c" moves to index 1 together with
  // its name and spec.
  EXPECT_TRUE(cart.removeGoods("13"));
  ASSERT_EQ(cart.storeCount(), 2u);
  EXPECT_EQ(cart.storeName(1), "丙店");
  EXPECT_EQ(cart.storeAt(1)->store_name, "丙店");
  EXPECT_EQ(cart.specText(1, 0), "C:3          ");
  EXPECT_TRUE(cart.removeGoods("11"));
  EXPECT_EQ(cart.rowCount(0), 1u);
  EXPECT_EQ(cart.sectionStateArray()[0], "1");
  // Goods 12 had no spec, so the remaining row's spec text is empty and the spec list shrinks to
  // two.
  EXPECT_EQ(cart.specText(0, 0), "");
  EXPECT_EQ(cart.goodsSpecArray().size(), 2u);
  // An id that is no longer in the cart reports false.
  EXPECT_FALSE(cart.removeGoods("11"));
}

TEST(CartModelTest, StoreWithoutGoodsHasAnEmptyNameAndASelectedCircle) {
  CartState cart;
  // A store with no goods reports an empty name and a selected circle; an index past the last
  // store also gives an empty name.
  cart.load(answerWith(Value{{"a", storeEntry("甲店", {})}, {"b", storeEntry("乙店", {{"11"}, {"12"}})}}));
  ASSERT_EQ(cart.storeCount(), 2u);
  EXPECT_EQ(cart.storeName(0), "");
  EXPECT_TRUE(cart.storeCircleSelected(0));
  EXPECT_EQ(cart.storeName(1), "乙店");
  EXPECT_EQ(cart.storeName(7), "");
}

TEST(CartModelTest, PlusIsCheckedAgainstStockMinusNeverIs) {
  struct Case {
    const char* num;
    const char* storage;
    bool plus;
    QuantityChange change;
  };
  // Plus proposes num + 1 and is refused as AboveStock when that exceeds the stock: 5 + 1 = 6 > 5.
  // Minus proposes num − 1 without checking stock, even against 0, and is NotAllowed when the
  // result drops below 1: 1 − 1 = 0, and −3 + 1 = −2.
  const Case cases[] = {
      {"4", "5", true, {QuantityVerdict::Send, 5}},        {"5", "5", true, {QuantityVerdict::AboveStock, 6}},
      {"9", "5", true, {QuantityVerdict::AboveStock, 10}}, {"9", "5", false, {QuantityVerdict::Send, 8}},
      {"2", "0", false, {QuantityVerdict::Send, 1}},       {"1", "5", false, {QuantityVerdict::NotAllowed, 0}},
      {"0", "5", true, {QuantityVerdict::Send, 1}},        {"-3", "5", true, {QuantityVerdict::NotAllowed, -2}},
  };
  for (const Case& c : cases) {
    shopping::ShoppingCartModel goods;
    goods.goods_num = c.num;
    goods.goods_storage = c.storage;
    const QuantityChange got = shopping::stepQuantity(goods, c.plus);
    EXPECT_EQ(got.verdict, c.change.verdict) << c.num << (c.plus ? " + 1" : " - 1") << " stock " << c.storage;
    // Only Send rows compare the proposed quantity.
    if (got.verdict == QuantityVerdict::Send) {
      EXPECT_EQ(got.quantity, c.change.quantity) << c.num;
    }
  }
}

TEST(CartModelTest, DialogTakesOnlyAWholeNumberFromOneToTheStock) {
  struct Case {
    const char* text;
    QuantityVerdict verdict;
    long long quantity;
  };
  // Surrounding spaces and leading zeros are accepted. Signs, decimals, trailing text and blank
  // input are refused. A number above the stock of 5 is AboveStock, even one too large for a long
  // long.
  const Case cases[] = {
      {"3", QuantityVerdict::Send, 3},         {" 5 ", QuantityVerdict::Send, 5},
      {"005", QuantityVerdict::Send, 5},       {"1", QuantityVerdict::Send, 1},
      {"6", QuantityVerdict::AboveStock, 6},   {"99999999999999999999999", QuantityVerdict::AboveStock, 0},
      {"0", QuantityVerdict::NotAllowed, 0},   {"-1", QuantityVerdict::NotAllowed, 0},
      {"", QuantityVerdict::NotAllowed, 0},    {"  ", QuantityVerdict::NotAllowed, 0},
      {"abc", QuantityVerdict::NotAllowed, 0}, {"2.5", QuantityVerdict::NotAllowed, 0},
      {"3件", QuantityVerdict::NotAllowed, 0}, {"+3", QuantityVerdict::NotAllowed, 0},
  };
  for (const Case& c : cases) {
    const QuantityChange got = shopping::dialogQuantity(c.text, "5");
    EXPECT_EQ(got.verdict, c.verdict) << '"' << c.text << '"';
    if (c.verdict == QuantityVerdict::Send) {
      EXPECT_EQ(got.quantity, c.quantity) << c.text;
    }
  }
  // With a stock of 0, even a quantity of 1 is above stock.
  EXPECT_EQ(shopping::dialogQuantity("1", "0").verdict, QuantityVerdict::AboveStock);
}

TEST(CartModelTest, RowTagsAreDecodedWithinTheCartAndNeverNameAnotherRow) {
  namespace tags = shopping::cart_tags;
  // A tag is section × base + row: (2, 5) gives 2005 with kStepBase and 20005 with kNumberBase.
  // encode returns −1 when the row does not fit below the base, and for a section as large as
  // 3000000.
  EXPECT_EQ(tags::encode(2, 5, tags::kStepBase), 2005);
  EXPECT_EQ(tags::encode(2, 5, tags::kNumberBase), 20005);
  EXPECT_EQ(tags::encode(0, 999, tags::kStepBase), 999);
  EXPECT_EQ(tags::encode(0, 1000, tags::kStepBase), -1);
  EXPECT_EQ(tags::encode(1, 10000, tags::kNumberBase), -1);
  EXPECT_EQ(tags::encode(3000000, 0, tags::kStepBase), -1);

  // One store of 1,001 goods and one of 1.
  std::vector<Goods> many;
  for (int i = 0; i < 1001; ++i) many.push_back({std::to_string(100 + i)});
  CartState cart;
  cart.load(answerWith(Value{{"a", storeEntry("甲店", many)}, {"b", storeEntry("乙店", {{"7"}})}}));
  // decode resolves the tag against the loaded cart. With 1,001 goods in store 0, 1000 under
  // kStepBase is read as store 1, row 0. The tag 1001 (store 1, row 1) and 2000 (store 2) name
  // nothing, so they give nullopt. Only kNumberBase reaches row 1000 of store 0.
  EXPECT_EQ(tags::decode(1000, tags::kStepBase, cart), (CartPosition{1, 0}));
  EXPECT_EQ(tags::decode(999, tags::kStepBase, cart), (CartPosition{0, 999}));
  EXPECT_EQ(tags::decode(1001, tags::kStepBase, cart), std::nullopt);
  EXPECT_EQ(tags::decode(2000, tags::kStepBase, cart), std::nullopt);
  EXPECT_EQ(tags::decode(-1, tags::kStepBase, cart), std::nullopt);
  EXPECT_EQ(tags::decode(10000, tags::kNumberBase, cart), (CartPosition{1, 0}));
  EXPECT_EQ(tags::decode(1000, tags::kNumberBase, cart), (CartPosition{0, 1000}));
}

TEST(CartModelTest, RecordsKeepDeclaredTextsOnly) {
  // Declared fields are kept as text, so the number 11 becomes "11" and null becomes empty. An
  // array read through valueForKey is null. A non-object input gives a record whose fields are
  // empty.
  auto m = shopping::ShoppingCartModel::modelWithDic(
      Value{{"cart_id", 11}, {"goods_price", "2.50"}, {"goods", Value::array()}, {"store_name", nullptr}});
  EXPECT_EQ(m->cart_id, "11");
  EXPECT_EQ(m->goods_price, "2.50");
  EXPECT_EQ(m->valueForKey("cart_id"), "11");
  EXPECT_TRUE(m->valueForKey("goods").is_null());
  EXPECT_EQ(m->store_name, "");
  EXPECT_FALSE(m->isSelected);
  EXPECT_EQ(shopping::ShoppingCartModel::modelWithDic(Value::array({1}))->cart_id, "");
}

}  // namespace cart_model_test
