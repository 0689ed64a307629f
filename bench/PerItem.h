#pragma once
#include <benchmark/benchmark.h>

namespace benchlist {

// Items per second, and the time per item as the counter `counter`.
inline void perItem(benchmark::State& state, int items, const char* counter) {
  state.SetItemsProcessed(state.iterations() * items);
  state.counters[counter] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace benchlist
