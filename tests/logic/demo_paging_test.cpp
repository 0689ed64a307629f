// The demo back end's pages of a list, for any page and size a request may carry.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "demo/CatalogueGoodsDemo.h"

namespace {

TEST(DemoPageOfTest, AnyPageAndSizeGiveAPageOrNothing) {
  const std::vector<int> all = {1, 2, 3, 4, 5};
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  struct Case {
    long long page;
    long long size;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {1, 2, {1, 2}},
      {3, 2, {5}},
      {4, 2, {}},
      {0, 2, {1, 2}},
      {kMin, 2, {1, 2}},
      {1, 0, {1, 2, 3, 4, 5}},
      {1, kMax, {1, 2, 3, 4, 5}},
      {2, kMax, {}},
      {kMax, 2, {}},
      {kMax, kMax, {}},
      {3, kMax / 2, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(demo::pageOf(all, c.page, c.size), c.rows) << "page " << c.page << ", size " << c.size;
}

}  // namespace
