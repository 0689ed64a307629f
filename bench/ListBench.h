#pragma once
// Shared set-up of the list benchmarks: a quiet, offline app environment with a window on a
// 375x667 screen, and lists put on screen without their own first load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "PerItem.h"
#include "logic/core/Config.h"
#include "logic/core/net/NetworkPresence.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace benchlist {

struct Environment {
  std::string dir;
  std::shared_ptr<ui::Window> window;

  Environment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-list-XXXXXX").string();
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

// The one environment of this benchmark program.
inline Environment& env() {
  static Environment* e = new Environment();
  return *e;
}

// A list of type List on screen whose own first load was not sent.
template <class List>
std::shared_ptr<List> newList() {
  core::NetworkPresence::setNoNetwork(true);
  auto list = std::make_shared<List>();
  env().window->setRootViewController(list);
  sys::RunLoop::main().runUntilIdle(0);
  core::NetworkPresence::setNoNetwork(false);
  return list;
}

// Takes the list off screen outside the timed part.
template <class List>
void dropList(benchmark::State& state, std::shared_ptr<List>& list) {
  state.PauseTiming();
  list.reset();
  env().window->setRootViewController(nullptr);
  state.ResumeTiming();
}

// Each iteration: a new list (untimed), the first page loaded and every further one appended;
// then `count(list)` must give `items`, else the benchmark fails with `missing`.
template <class List, class Count>
void loadAllPages(benchmark::State& state, const std::vector<std::string>& pages, int items, Count count,
                  const char* missing) {
  for (auto _ : state) {
    state.PauseTiming();
    auto list = newList<List>();
    state.ResumeTiming();
    list->handleLoad(Value::parse(pages[0]));
    for (size_t i = 1; i < pages.size(); ++i) list->handleMore(Value::parse(pages[i]));
    if (static_cast<int>(count(*list)) != items) state.SkipWithError(missing);
    dropList(state, list);
  }
}

}  // namespace benchlist
