// The goods list's own work per page: decode the answer text, fill the goods models and show
// them (a reload for the first page, inserted rows for every further page). Time per row must
// stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ListBench.h"
#include "catalogue/CompositeVC.h"

namespace {

constexpr int kPageSize = 20;

// The answer text of one page of goods, numbered from `first`.
std::string pageText(int first) {
  Value list = Value::array();
  for (int i = first; i < first + kPageSize; ++i) {
    list.push_back({{"gc_id", "41"},
                    {"goods_id", std::to_string(i)},
                    {"goods_commonid", std::to_string(100000 + i)},
                    {"goods_name", "复合肥料50kg 第" + std::to_string(i) + "号"},
                    {"goods_image", "http://127.0.0.1:1/pic/" + std::to_string(i) + ".png"},
                    {"goods_jingle", "氮磷钾15-15-15 通用型"},
                    {"goods_price", "168.00"},
                    {"goods_salenum", "95"},
                    {"goods_storage", "60"},
                    {"store_id", "3"},
                    {"store_name", "田园直供"}});
  }
  return Value{{"code", 1}, {"msg", "成功"}, {"data", {{"goods_list", list}}}}.dump();
}

// One page: decode, fill, reload.
void BM_GoodsPage(benchmark::State& state) {
  auto list = benchlist::newList<catalogue::CompositeVC>();
  const std::string text = pageText(1);
  for (auto _ : state) {
    list->handleLoad(Value::parse(text));
    benchmark::DoNotOptimize(list->goods_Mtlist().size());
  }
  benchlist::perItem(state, kPageSize, "per_row");
}
BENCHMARK(BM_GoodsPage)->Unit(benchmark::kMicrosecond);

// A list of `rows` goods reached by paging: the first page loaded, every further page appended
// with inserted rows.
void BM_GoodsPaged(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<std::string> pages;
  for (int first = 1; first <= rows; first += kPageSize) pages.push_back(pageText(first));
  benchlist::loadAllPages<catalogue::CompositeVC>(
      state, pages, rows, [](catalogue::CompositeVC& list) { return list.goods_Mtlist().size(); }, "rows missing");
  benchlist::perItem(state, rows, "per_row");
}
BENCHMARK(BM_GoodsPaged)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
