/*
 * Records the chosen ordering and flips the price direction on each price choice: the first gives
 * "2", the next "1", then "2" again. Other choices in between leave the toggle as it is.
 */
#include "logic/catalogue/GoodsOrdering.h"

namespace catalogue {

void GoodsOrdering::choose(GoodsOrder order, Value& params) {
  order_ = order;
  if (params.contains("order_by_price") && sys::intValue(params["order_by_price"]) >= 1) {
    params.erase("order_by_price");
  }
  if (order != GoodsOrder::Price) return;
  priceDescending_ = nextPriceDescending_;
  nextPriceDescending_ = !nextPriceDescending_;
  params["order_by_price"] = priceDescending_ ? "2" : "1";
}

}  // namespace catalogue
