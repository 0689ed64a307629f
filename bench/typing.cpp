// Typing into the home page's search field, a character at a time as the terminal's type command
// does: the field asks its delegate, edits its text and tells its observers. Time per character
// must stay flat however long the text grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListBench.h"
#include "catalogue/HomePageVC.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"

namespace {

void BM_TypeIntoSearchField(benchmark::State& state) {
  const auto characters = static_cast<size_t>(state.range(0));
  std::string text;
  for (size_t i = 0; i < characters; ++i) text += (i % 3 == 2) ? "肥" : "a";
  auto home = benchlist::newList<catalogue::HomePageVC>();
  auto field = home->searchTextField();
  if (!field) {
    state.SkipWithError("no search field");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    field->setText("");
    state.ResumeTiming();
    if (!ui::test::typeText(*field, text)) state.SkipWithError("typing refused");
  }
  if (field->textLength() != characters) state.SkipWithError("characters missing");
  benchlist::perItem(state, static_cast<int>(characters), "per_character");
  benchlist::env().window->setRootViewController(nullptr);
}
BENCHMARK(BM_TypeIntoSearchField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
