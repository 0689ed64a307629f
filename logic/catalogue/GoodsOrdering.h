#pragma once
// The ordering of the goods list: composite, sales or price. Each choice of price flips its
// direction, descending first. The ordering writes the list's "order_by_price" parameter and
// says what the ordering bar shows. No UI: the goods list screen drives it.
#include "platform/foundation/Value.h"

namespace catalogue {

enum class GoodsOrder { Composite = 0, Sales = 1, Price = 2 };

class GoodsOrdering {
 public:
  // Chooses `order` and writes it into the request parameters: an "order_by_price" of 1 or more
  // is removed; choosing price then sets it to "2" (descending) or "1", alternately.
  void choose(GoodsOrder order, Value& params);

  GoodsOrder order() const { return order_; }
  // Whether the next choice of price orders descending.
  bool nextPriceDescending() const { return nextPriceDescending_; }
  // Whether the last choice of price ordered descending (false before any).
  bool priceDescending() const { return priceDescending_; }
  // The composite and sales labels are highlighted while their ordering is chosen.
  bool highlights(GoodsOrder label) const { return order_ == label; }
  // The price mark after a choice of price.
  static const char* priceMarkImage(bool descending) { return descending ? "筛选2.png" : "筛选.png"; }

 private:
  GoodsOrder order_ = GoodsOrder::Composite;
  bool nextPriceDescending_ = true;
  bool priceDescending_ = false;
};

}  // namespace catalogue
