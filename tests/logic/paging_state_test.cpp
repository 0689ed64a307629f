/*
 * Tests PagingState, which numbers each full load with a generation and hands out a token from
 * beginLoad and from beginMore. finishMore counts a more answer only if its token belongs to the
 * current load, advancing the page on Appended and setting noMoreData on NoMoreData. A new load
 * clears noMoreData and outdates earlier tokens but leaves the page. The answerList tests cover
 * finding a list under data, and appendModels adds built rows after existing ones.
 */
#include <gtest/gtest.h>

#include "logic/core/paging/AnswerList.h"
#include "logic/core/paging/PagingState.h"

namespace {

using core::PagingState;
using More = PagingState::More;

// Trace: page 2 once the first page arrived; Appended moves it to 3, Idle keeps 3, and NoMoreData
// keeps 3 and is the only outcome for which finishMore returns true.
TEST(PagingStateTest, LoadMoreWalksThePagesUntilNoMoreData) {
  PagingState state;
  auto load = state.beginLoad();
  EXPECT_TRUE(state.isCurrent(load));
  state.setPage(2);  // the screen sets the next page after the first one arrived
  // morePageParam is the current page as text, the page the next more request asks for.
  EXPECT_EQ(state.morePageParam(), "2");

  EXPECT_FALSE(state.finishMore(state.beginMore(), More::Appended));
  EXPECT_EQ(state.morePageParam(), "3");
  EXPECT_FALSE(state.finishMore(state.beginMore(), More::Idle));
  EXPECT_EQ(state.page(), 3);
  EXPECT_TRUE(state.finishMore(state.beginMore(), More::NoMoreData));
  EXPECT_TRUE(state.noMoreData());
  EXPECT_EQ(state.page(), 3);

  // A new load starts over.
  state.beginLoad();
  // The new load clears noMoreData; loadPageParam is static and gives "1" whatever page() holds.
  EXPECT_FALSE(state.noMoreData());
  EXPECT_EQ(PagingState::loadPageParam(), std::string("1"));
}

// For each outcome, a more started before two loads is stale: finishMore returns false and changes
// neither the page nor noMoreData. Each beginLoad raises loadGeneration by one, so two loads give
// 2, and only the latest load's token is current.
TEST(PagingStateTest, AnAnswerStartedBeforeANewerLoadIsStale) {
  struct Case {
    const char* name;
    More outcome;
  };
  const Case cases[] = {{"appended", More::Appended}, {"no more data", More::NoMoreData}, {"idle", More::Idle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagingState state;
    state.setPage(2);
    auto more = state.beginMore();
    auto firstLoad = state.beginLoad();
    auto secondLoad = state.beginLoad();
    EXPECT_FALSE(state.isCurrent(more));
    EXPECT_FALSE(state.isCurrent(firstLoad));
    EXPECT_TRUE(state.isCurrent(secondLoad));
    EXPECT_FALSE(state.finishMore(more, c.outcome));
    EXPECT_EQ(state.page(), 2);
    EXPECT_FALSE(state.noMoreData());
    EXPECT_EQ(state.loadGeneration(), 2u);
  }
}

// Two more requests under one load each advance the page as they finish, 2 to 3 to 4.
TEST(PagingStateTest, TwoLoadMoresUnderOneLoadBothCount) {
  PagingState state;
  state.beginLoad();
  state.setPage(2);
  auto first = state.beginMore();
  auto second = state.beginMore();
  EXPECT_FALSE(state.finishMore(first, More::Appended));
  EXPECT_FALSE(state.finishMore(second, More::Appended));
  EXPECT_EQ(state.page(), 4);
}

// answerList always yields an array: the list under data.key when it is one, otherwise an empty
// list, whether the member is an object or text, data is null or absent, or the answer is not an
// object.
TEST(AnswerListTest, OnlyAListAtDataKeyCounts) {
  struct Case {
    const char* name;
    Value answer;
    size_t size;
  };
  const Case cases[] = {
      {"list", {{"data", {{"goods_list", {Value{{"goods_id", 1}}, Value{{"goods_id", 2}}}}}}}, 2},
      {"empty list", {{"data", {{"goods_list", Value::array()}}}}, 0},
      {"object instead", {{"data", {{"goods_list", Value::object()}}}}, 0},
      {"text instead", {{"data", {{"goods_list", "none"}}}}, 0},
      {"null data", {{"data", nullptr}}, 0},
      {"no data", Value::object(), 0},
      {"not an object", Value::array({1, 2}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Value& list = core::answerList(c.answer, "goods_list");
    EXPECT_TRUE(list.is_array());
    EXPECT_EQ(list.size(), c.size);
  }
}

// The builder runs on each entry, and its rows go after the existing ones in list order.
TEST(AnswerListTest, AppendModelsKeepsTheRowsBeforeAndTheOrder) {
  std::vector<std::shared_ptr<std::string>> rows = {std::make_shared<std::string>("0")};
  core::appendModels(rows, Value::array({"a", "b"}),
                     [](const Value& entry) { return std::make_shared<std::string>(entry.get<std::string>()); });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(*rows[0], "0");
  EXPECT_EQ(*rows[1], "a");
  EXPECT_EQ(*rows[2], "b");
}

// Rows appended a list at a time (an order's goods, order after order) are moved to new room a
// number of times that grows with the logarithm of their count, not with the number of lists.
TEST(AnswerListTest, AppendingListAfterListMovesTheRowsRarely) {
  std::vector<std::shared_ptr<int>> rows;
  int moves = 0;
  // 4096 one-entry appends, with a move counted whenever the vector's storage address changes.
  // Geometric growth gives about 12 moves, since 2^12 is 4096, well under 20; growing by exactly
  // one row each time would move on nearly every append.
  for (int i = 0; i < 4096; ++i) {
    const auto* before = rows.data();
    core::appendModels(rows, Value::array({i}),
                       [](const Value& entry) { return std::make_shared<int>(entry.get<int>()); });
    if (rows.data() != before) ++moves;
  }
  ASSERT_EQ(rows.size(), 4096u);
  EXPECT_EQ(*rows.back(), 4095);
  EXPECT_LE(moves, 20);
}

}  // namespace
