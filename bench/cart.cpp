// The cart's own work: build the cart from a decoded "app/cart/index" answer of `stores` stores
// with ten goods each and total the selection, and toggle one goods with the total that follows
// it. Time per goods row must stay flat as the cart grows.
#include <benchmark/benchmark.h>

#include <string>

#include "PerItem.h"
#include "logic/shopping/CartState.h"
#include "platform/foundation/Value.h"

namespace {

constexpr int kGoodsPerStore = 10;

Value cartAnswer(int stores) {
  Value cart = Value::object();
  int cartId = 11;
  for (int s = 0; s < stores; ++s) {
    Value goods = Value::array();
    for (int g = 0; g < kGoodsPerStore; ++g, ++cartId) {
      Value entry = {{"cart_id", std::to_string(cartId)},
                     {"goods_id", std::to_string(1000 + cartId)},
                     {"goods_commonid", std::to_string(100000 + cartId)},
                     {"goods_name", "复合肥料50kg 第" + std::to_string(cartId) + "号"},
                     {"goods_image", "http://127.0.0.1:1/pic/" + std::to_string(cartId) + ".png"},
                     {"goods_price", "33333.33"},
                     {"goods_num", "3"},
                     {"goods_storage", "60"},
                     {"goods_state", "1"},
                     {"store_id", std::to_string(s)},
                     {"store_name", "田园直供" + std::to_string(s)}};
      if (g % 2 == 0) entry["goods_spec"] = Value::array({Value{{"sp_name", "规格"}, {"sp_value_name", "50kg"}}});
      goods.push_back(std::move(entry));
    }
    cart["store" + std::to_string(s)] = Value{{"store_id", std::to_string(s)},
                                              {"store_name", "田园直供" + std::to_string(s)},
                                              {"goods_num_total", "30"},
                                              {"goods_price_total", "999999.90"},
                                              {"goods", goods}};
  }
  return Value{{"code", 1}, {"msg", "成功"}, {"data", {{"cart", cart}}}};
}

void perRow(benchmark::State& state, int rows) { benchlist::perItem(state, rows, "per_row"); }

// Build the cart, select everything and total it.
void BM_CartBuildAndTotal(benchmark::State& state) {
  const int stores = static_cast<int>(state.range(0));
  const Value answer = cartAnswer(stores);
  shopping::CartState cart;
  for (auto _ : state) {
    cart.load(answer);
    cart.selectAllFromSettlementBar();
    benchmark::DoNotOptimize(cart.computeTotal());
    cart.updateAllButtonState();
  }
  perRow(state, stores * kGoodsPerStore);
}
BENCHMARK(BM_CartBuildAndTotal)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Toggle one goods in the middle of the cart, then total and derive the select-all state, as a
// tap on a goods circle does.
void BM_CartToggleGoods(benchmark::State& state) {
  const int stores = static_cast<int>(state.range(0));
  shopping::CartState cart;
  cart.load(cartAnswer(stores));
  const auto section = static_cast<std::size_t>(stores / 2);
  for (auto _ : state) {
    cart.toggleGoods(section, 3);
    benchmark::DoNotOptimize(cart.computeTotal());
    cart.updateAllButtonState();
  }
  perRow(state, stores * kGoodsPerStore);
}
BENCHMARK(BM_CartToggleGoods)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
