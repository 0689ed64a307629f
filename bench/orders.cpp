// The order list's own work per page: decode the answer text, build the order and goods rows
// and show them (a reload for the first page and for every further page, with a section per
// order). Time per order must stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ListBench.h"
#include "platform/ui/TableView.h"
#include "shopping/AllShopVC.h"

namespace {

constexpr int kPageSize = 20;

// The answer text of one page of orders numbered from `first`; order i has 1 + i % 10 goods.
std::string pageText(int first, int pageAmount) {
  Value list = Value::array();
  for (int i = first; i < first + kPageSize; ++i) {
    Value goods = Value::array();
    for (int g = 0; g <= i % 10; ++g) {
      goods.push_back({{"goods_id", std::to_string(g + 1)},
                       {"goods_name", "复合肥料50kg 第" + std::to_string(g + 1) + "号"},
                       {"goods_num", "2"},
                       {"goods_image", "http://127.0.0.1:1/pic/" + std::to_string(g + 1) + ".png"},
                       {"goods_price", "168.00"}});
    }
    list.push_back({{"order_id", std::to_string(i)},
                    {"order_sn", std::to_string(8000000000LL + i)},
                    {"pay_sn", std::to_string(7100000000LL + i)},
                    {"order_state", (i % 5) * 10},
                    {"add_time", "2026-12-01 08:00:00"},
                    {"order_amount", "336.00"},
                    {"store_name", "田园直供"},
                    {"order_goods", goods}});
  }
  const int page = (first - 1) / kPageSize + 1;
  return Value{{"code", 1},
               {"msg", ""},
               {"data", {{"page", std::to_string(page)}, {"pageamount", std::to_string(pageAmount)}, {"list", list}}}}
      .dump();
}

void perOrder(benchmark::State& state, int orders) { benchlist::perItem(state, orders, "per_order"); }

// One page of 20 orders: decode, build the rows, reload.
void BM_OrdersPage(benchmark::State& state) {
  auto list = benchlist::newList<shopping::AllShopVC>();
  const std::string text = pageText(1, 1);
  for (auto _ : state) {
    list->handleLoad(Value::parse(text));
    benchmark::DoNotOptimize(list->dataArray().size());
  }
  perOrder(state, kPageSize);
}
BENCHMARK(BM_OrdersPage)->Unit(benchmark::kMicrosecond);

// A list of `orders` orders reached by paging: the first page loaded, every further one appended.
void BM_OrdersPaged(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  const int pageAmount = orders / kPageSize;
  std::vector<std::string> pages;
  for (int first = 1; first <= orders; first += kPageSize) pages.push_back(pageText(first, pageAmount));
  benchlist::loadAllPages<shopping::AllShopVC>(
      state, pages, orders, [](shopping::AllShopVC& list) { return list.dataArray().size(); }, "orders missing");
  perOrder(state, orders);
}
BENCHMARK(BM_OrdersPaged)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
