// The goods list's own work per page: decode the answer text, fill the goods models and show
// them (a reload for the first page, inserted rows for every further page). Time per row must
// stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CompositeVC.h"
#include "core/Config.h"
#include "core/net/NetworkPresence.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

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

struct Environment {
  std::string dir;
  std::shared_ptr<ui::Window> window;

  Environment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-catalogue-XXXXXX").string();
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

// A goods list on screen whose own first load was not sent.
std::shared_ptr<catalogue::CompositeVC> newList() {
  env();
  core::NetworkPresence::setNoNetwork(true);
  auto list = std::make_shared<catalogue::CompositeVC>();
  env().window->setRootViewController(list);
  sys::RunLoop::main().runUntilIdle(0);
  core::NetworkPresence::setNoNetwork(false);
  return list;
}

// One page: decode, fill, reload.
void BM_GoodsPage(benchmark::State& state) {
  auto list = newList();
  const std::string text = pageText(1);
  for (auto _ : state) {
    list->handleLoad(Value::parse(text));
    benchmark::DoNotOptimize(list->goods_Mtlist().size());
  }
  state.SetItemsProcessed(state.iterations() * kPageSize);
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPageSize),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GoodsPage)->Unit(benchmark::kMicrosecond);

// A list of `rows` goods reached by paging: the first page loaded, every further page appended
// with inserted rows.
void BM_GoodsPaged(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<std::string> pages;
  for (int first = 1; first <= rows; first += kPageSize) pages.push_back(pageText(first));
  for (auto _ : state) {
    state.PauseTiming();
    auto list = newList();
    state.ResumeTiming();
    list->handleLoad(Value::parse(pages[0]));
    for (size_t i = 1; i < pages.size(); ++i) list->handleMore(Value::parse(pages[i]));
    if (static_cast<int>(list->goods_Mtlist().size()) != rows) state.SkipWithError("rows missing");
    state.PauseTiming();
    list.reset();
    env().window->setRootViewController(nullptr);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * rows),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GoodsPaged)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
