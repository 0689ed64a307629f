#pragma once
// The cart as one load of "app/cart/index" gives it: stores with their goods rows and each goods'
// option rows, the selection per goods, per store and over the whole cart, the total of the selected
// goods, and the texts and id lists that come from them. No UI: the cart screen drives it.
//
// Store states: "1" while not every goods of the store is selected, "2" when all are. A load
// starts with nothing selected and every store in "1".
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/core/money/Money.h"
#include "platform/foundation/Value.h"

namespace shopping {

class ShoppingCartModel;

// Image names of the selection circles of goods, stores and the select-all bars.
inline constexpr const char* kCircleOnImage = "选中";
inline constexpr const char* kCircleOffImage = "未选中";
inline const char* circleImageName(bool selected) { return selected ? kCircleOnImage : kCircleOffImage; }

using CartRow = std::shared_ptr<ShoppingCartModel>;
using CartRows = std::vector<CartRow>;

struct CartPosition {
  std::size_t section = 0;
  std::size_t row = 0;
  bool operator==(const CartPosition&) const = default;
};

class CartState {
 public:
  static constexpr const char* kStorePartly = "1";
  static constexpr const char* kStoreAll = "2";

  // Rebuilds the cart from an answer's "data"."cart" (an object whose members are stores);
  // anything else gives an empty cart. Store and goods entries that are not objects are skipped.
  void load(const Value& answer);
  void clear();

  // One entry per store, in load order: its goods rows / its store row / its state.
  const std::vector<CartRows>& dataArray() const { return dataArray_; }
  const CartRows& totalPriceArray() const { return totalPriceArray_; }
  const std::vector<std::string>& sectionStateArray() const { return sectionStateArray_; }
  // One entry per goods row, store by store: its option rows.
  const std::vector<CartRows>& goodsSpecArray() const { return goodsSpecArray_; }
  bool allPayClick() const { return allPayClick_; }
  bool allClick() const { return allClick_; }
  // The total of the selected goods as last computed.
  core::Money goodsMucth() const { return goodsMucth_; }
  // Passed to every row fill; always 0.
  int allGoods() const { return allGoods_; }

  std::size_t storeCount() const { return dataArray_.size(); }
  std::size_t rowCount(std::size_t section) const;
  // Null out of range.
  ShoppingCartModel* goodsAt(std::size_t section, std::size_t row) const;
  ShoppingCartModel* storeAt(std::size_t section) const;
  // The goods' option rows; empty out of range.
  const CartRows& specsOf(std::size_t section, std::size_t row) const;
  std::optional<CartPosition> positionOfCartId(std::string_view cartId) const;
  bool isStoreAll(std::size_t section) const;

  // Selection; each answers false (and changes nothing) for a position out of range.
  bool toggleGoods(std::size_t section, std::size_t row);
  bool toggleStore(std::size_t section);
  // Select-all of the settlement bar / the edit bar: flips that bar's flag and selects or clears
  // everything. Answers whether everything is now selected.
  bool selectAllFromSettlementBar();
  bool selectAllFromEditBar();
  // Both select-all flags from the store states: on when there is a store and every store is
  // in "2". Answers the flags' value.
  bool updateAllButtonState();
  // Sums price × quantity of the selected goods exactly and keeps it as goodsMucth.
  core::Money computeTotal();

  // The selected goods' cart ids, store by store, each followed by "," ("11,12,"); "" when none.
  std::string collectCartIds() const;
  // The same as separate pieces ("11,", "12,").
  std::vector<std::string> collectCartIdPieces() const;

  // Removes the goods with this cart id and its option rows, and its store when it was the store's
  // only goods. Answers false when no goods has the id.
  bool removeGoods(std::string_view cartId);

  // The store header's name: the store_name of its last goods row, "" for a store without goods.
  std::string storeName(std::size_t section) const;
  // The store header's circle: the store is in "2" or all its goods rows are selected.
  bool storeCircleSelected(std::size_t section) const;
  // "name:value" and ten blanks for each option row of the goods, joined with nothing.
  std::string specText(std::size_t section, std::size_t row) const;
  // "小计(共N件):￥X.XX" of the store row (the back end's totals of the whole store).
  std::string storeFooterText(std::size_t section) const;
  // The total label right after a load, and after a computation.
  static std::string loadedTotalText();
  std::string totalText() const;

 private:
  void setAll(bool selected);
  void rebuildOffsets();
  std::size_t flatIndex(std::size_t section, std::size_t row) const { return sectionOffset_[section] + row; }

  std::vector<CartRows> dataArray_;
  CartRows totalPriceArray_;
  std::vector<CartRows> goodsSpecArray_;
  std::vector<std::string> sectionStateArray_;
  // sectionOffset_[s]: goods rows of the sections before s.
  std::vector<std::size_t> sectionOffset_;
  bool allPayClick_ = false;
  bool allClick_ = false;
  core::Money goodsMucth_;
  int allGoods_ = 0;
};

// What a quantity change may send.
enum class QuantityVerdict {
  Send,        // send `quantity`
  AboveStock,  // more than the stock: "抱歉哦、没那么多库存"
  NotAllowed,  // not a whole number of at least 1: nothing sent
};
struct QuantityChange {
  QuantityVerdict verdict = QuantityVerdict::NotAllowed;
  long long quantity = 0;
  bool operator==(const QuantityChange&) const = default;
};

inline constexpr const char* kAboveStockText = "抱歉哦、没那么多库存";
inline constexpr const char* kBadQuantityText = "请输入正确的购买数量";

// Plus or minus on a goods row: one more or one less than its quantity. Only an increase is
// checked against the stock; a decrease never goes below 1.
QuantityChange stepQuantity(const ShoppingCartModel& goods, bool plus);
// The quantity dialog's text: a whole number (blanks around it allowed) from 1 to the stock.
QuantityChange dialogQuantity(std::string_view text, std::string_view stock);

// Tags of a row's controls: section × base + row, with base 1000 for plus and minus and 10000 for
// the quantity button. A row the base cannot address (row ≥ base, or a tag past the int range)
// gets -1, so no tag ever names another row.
namespace cart_tags {
inline constexpr int kStepBase = 1000;
inline constexpr int kNumberBase = 10000;
int encode(std::size_t section, std::size_t row, int base);
// The row a tag names, when it lies within the cart.
std::optional<CartPosition> decode(int tag, int base, const CartState& cart);
}  // namespace cart_tags

}  // namespace shopping
