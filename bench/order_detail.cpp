// The order detail's own work on its answer: the address, the order and a row for each goods of
// every order, then the table shown. Time per goods row must stay flat as the rows grow.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListBench.h"
#include "shopping/OrderDetailsVC.h"

namespace {

// The detail answer's data with `goods` goods, two to an order.
Value detailData(int goods) {
  Value orders = Value::array();
  for (int first = 0; first < goods; first += 2) {
    Value list = Value::array();
    for (int g = first; g < goods && g < first + 2; ++g) {
      list.push_back({{"goods_id", std::to_string(g + 1)},
                      {"goods_name", "复合肥料50kg 第" + std::to_string(g + 1) + "号"},
                      {"goods_num", "2"},
                      {"goods_image", "http://127.0.0.1:1/pic/" + std::to_string(g + 1) + ".png"},
                      {"goods_price", "168.00"}});
    }
    orders.push_back({{"order_id", std::to_string(first / 2 + 1)}, {"store_name", "田园直供"}, {"goods", list}});
  }
  return Value{{"order_sn", "8000000001"},
               {"order_amount", "336.00"},
               {"address_info", {{"true_name", "张三"}, {"mob_phone", "13800138000"}, {"address", "幸福村"}}},
               {"order", orders}};
}

void BM_OrderDetailFill(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  const Value data = detailData(goods);
  for (auto _ : state) {
    state.PauseTiming();
    auto detail = benchlist::newList<shopping::OrderDetailsVC>();
    state.ResumeTiming();
    detail->fill(data);
    if (static_cast<int>(detail->goods_Mutlist().size()) != goods) state.SkipWithError("goods rows missing");
    benchlist::dropList(state, detail);
  }
  benchlist::perItem(state, goods, "per_row");
}
BENCHMARK(BM_OrderDetailFill)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
