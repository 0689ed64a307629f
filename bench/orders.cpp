// The order list's own work per page: decode the answer text, build the order and goods rows
// and show them (a reload for the first page and for every further page, with a section per
// order). Time per order must stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/net/NetworkPresence.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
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

struct Environment {
  std::string dir;
  std::shared_ptr<ui::Window> window;

  Environment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-orders-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    sys::setLogSink([](const std::string&) {});
    core::Config::shared().setDataDir(dir);
    sys::UserDefaults::resetStandard();
    sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
    ui::Screen::setMainSize(375, 667);
    // Pictures never arrive: the bench measures the list, not the network.
    ui::ImageLoader::shared().setFetcher([](const std::string&, std::function<void(bool, std::string)>) {});
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  ~Environment() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Environment& env() {
  static Environment* e = new Environment();
  return *e;
}

// An all-orders list on screen whose own first load was not sent.
std::shared_ptr<shopping::AllShopVC> newList() {
  env();
  core::NetworkPresence::setNoNetwork(true);
  auto list = std::make_shared<shopping::AllShopVC>();
  env().window->setRootViewController(list);
  sys::RunLoop::main().runUntilIdle(0);
  core::NetworkPresence::setNoNetwork(false);
  return list;
}

void perOrder(benchmark::State& state, int orders) {
  state.SetItemsProcessed(state.iterations() * orders);
  state.counters["per_order"] = benchmark::Counter(static_cast<double>(state.iterations() * orders),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One page of 20 orders: decode, build the rows, reload.
void BM_OrdersPage(benchmark::State& state) {
  auto list = newList();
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
  for (auto _ : state) {
    state.PauseTiming();
    auto list = newList();
    state.ResumeTiming();
    list->handleLoad(Value::parse(pages[0]));
    for (size_t i = 1; i < pages.size(); ++i) list->handleMore(Value::parse(pages[i]));
    if (static_cast<int>(list->dataArray().size()) != orders) state.SkipWithError("orders missing");
    state.PauseTiming();
    list.reset();
    env().window->setRootViewController(nullptr);
    state.ResumeTiming();
  }
  perOrder(state, orders);
}
BENCHMARK(BM_OrdersPaged)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
