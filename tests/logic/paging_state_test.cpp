#include <gtest/gtest.h>

#include "core/paging/PagingState.h"

namespace {

using core::PagingState;
using More = PagingState::More;

TEST(PagingStateTest, LoadMoreWalksThePagesUntilNoMoreData) {
  PagingState state;
  auto load = state.beginLoad();
  EXPECT_TRUE(state.isCurrent(load));
  state.setPage(2);  // the screen sets the next page after the first one arrived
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
  EXPECT_FALSE(state.noMoreData());
  EXPECT_EQ(PagingState::loadPageParam(), std::string("1"));
}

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

}  // namespace
