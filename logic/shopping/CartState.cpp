/*
 * Holds the cart screen's state as parallel per-store vectors: goods rows, the store row and the
 * store's selection state. Alongside them is one option-row list per goods, kept flat in load
 * order. sectionOffset_ maps a section and row to that flat list and must be rebuilt after any
 * change to the goods rows, as load and removeGoods do. Selection flows from goods toggles up to
 * the store state, and from there to the select-all flags through updateAllButtonState.
 * computeTotal turns the selected goods into goodsMucth for the total label, and free functions
 * check quantity changes and pack row positions into control tags.
 */
#include "logic/shopping/CartState.h"

#include <climits>

#include "logic/core/paging/AnswerList.h"
#include "logic/shopping/ShoppingCartModel.h"

namespace shopping {

namespace {

const CartRows& noCartRows() {
  static const CartRows empty;
  return empty;
}

bool isCartBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A store's state as a new text to move in: copying a literal over the old text trips GCC 12's
// false -Wrestrict/-Wstringop-overflow alarms in optimised builds.
std::string storeState(bool all) { return all ? CartState::kStoreAll : CartState::kStorePartly; }

}  // namespace

void CartState::clear() {
  dataArray_.clear();
  totalPriceArray_.clear();
  goodsSpecArray_.clear();
  sectionStateArray_.clear();
  sectionOffset_.clear();
}

void CartState::load(const Value& answer) {
  clear();
  const Value& cart = sys::member(sys::member(answer, "data"), "cart");
  // Anything other than an object under "cart", including a missing one, leaves the cleared, empty
  // cart.
  if (cart.is_object()) {
    for (auto it = cart.begin(); it != cart.end(); ++it) {
      const Value& store = it.value();
      if (!store.is_object()) continue;
      totalPriceArray_.push_back(ShoppingCartModel::modelWithDic(store));
      CartRows rows;
      const Value& goodsList = core::memberList(store, "goods");
      rows.reserve(goodsList.size());
      for (const Value& goods : goodsList) {
        if (!goods.is_object()) continue;
        rows.push_back(ShoppingCartModel::modelWithDic(goods));
        CartRows specs;
        for (const Value& spec : core::memberList(goods, "goods_spec")) {
          if (spec.is_object()) specs.push_back(ShoppingCartModel::modelWithDic(spec));
        }
        // One option list is pushed for every goods object accepted, even with no options, so the
        // flat list stays aligned with the goods rows.
        goodsSpecArray_.push_back(std::move(specs));
      }
      dataArray_.push_back(std::move(rows));
      sectionStateArray_.push_back(kStorePartly);
    }
  }
  rebuildOffsets();
}

void CartState::rebuildOffsets() {
  // Stores of 2, 3 and 1 goods give offsets 0, 2 and 5, so section 2 row 0 is flat entry 5.
  sectionOffset_.resize(dataArray_.size());
  std::size_t offset = 0;
  for (std::size_t s = 0; s < dataArray_.size(); ++s) {
    sectionOffset_[s] = offset;
    offset += dataArray_[s].size();
  }
}

std::size_t CartState::rowCount(std::size_t section) const {
  return section < dataArray_.size() ? dataArray_[section].size() : 0;
}

ShoppingCartModel* CartState::goodsAt(std::size_t section, std::size_t row) const {
  if (section >= dataArray_.size() || row >= dataArray_[section].size()) return nullptr;
  return dataArray_[section][row].get();
}

ShoppingCartModel* CartState::storeAt(std::size_t section) const {
  return section < totalPriceArray_.size() ? totalPriceArray_[section].get() : nullptr;
}

const CartRows& CartState::specsOf(std::size_t section, std::size_t row) const {
  if (!goodsAt(section, row)) return noCartRows();
  const std::size_t i = flatIndex(section, row);
  return i < goodsSpecArray_.size() ? goodsSpecArray_[i] : noCartRows();
}

std::optional<CartPosition> CartState::positionOfCartId(std::string_view cartId) const {
  for (std::size_t s = 0; s < dataArray_.size(); ++s) {
    for (std::size_t r = 0; r < dataArray_[s].size(); ++r) {
      // Goods are searched store by store, and the first match wins when two rows share a cart id.
      if (dataArray_[s][r]->cart_id == cartId) return CartPosition{s, r};
    }
  }
  return std::nullopt;
}

bool CartState::isStoreAll(std::size_t section) const {
  return section < sectionStateArray_.size() && sectionStateArray_[section] == kStoreAll;
}

bool CartState::toggleGoods(std::size_t section, std::size_t row) {
  ShoppingCartModel* goods = goodsAt(section, row);
  if (!goods) return false;
  allGoods_ = 0;
  goods->isSelected = !goods->isSelected;
  std::size_t unselected = 0;
  // The store becomes "2" only when no goods is left unselected. For example, selecting the third
  // of three with two already on gives "2", while clearing any one gives "1".
  for (const auto& g : dataArray_[section]) unselected += g->isSelected ? 0 : 1;
  sectionStateArray_[section] = storeState(unselected == 0);
  return true;
}

bool CartState::toggleStore(std::size_t section) {
  if (section >= dataArray_.size()) return false;
  allGoods_ = 0;
  // A store in "1" selects all its goods and goes to "2"; a store in "2" clears them and goes to
  // "1".
  const bool all = sectionStateArray_[section] == kStorePartly;
  sectionStateArray_[section] = storeState(all);
  for (const auto& g : dataArray_[section]) g->isSelected = all;
  return true;
}

void CartState::setAll(bool selected) {
  for (auto& rows : dataArray_)
    for (const auto& g : rows) g->isSelected = selected;
  for (auto& state : sectionStateArray_) state = storeState(selected);
}

bool CartState::selectAllFromSettlementBar() {
  const bool was = allPayClick_;
  allPayClick_ = !was;
  setAll(!was);
  return !was;
}

bool CartState::selectAllFromEditBar() {
  const bool was = allClick_;
  allClick_ = !was;
  setAll(!was);
  return !was;
}

bool CartState::updateAllButtonState() {
  bool on = !sectionStateArray_.empty();
  for (const auto& state : sectionStateArray_) {
    if (state == kStorePartly) {
      on = false;
      break;
    }
  }
  allPayClick_ = on;
  allClick_ = on;
  return on;
}

core::Money CartState::computeTotal() {
  core::Money total;
  for (const auto& rows : dataArray_) {
    for (const auto& g : rows) {
      // Price is parsed as Money and multiplied by the whole quantity; for example, "12.50" with
      // goods_num "3" adds 37.50.
      if (g->isSelected) total += core::Money::parse(g->goods_price).times(sys::intValueOfText(g->goods_num));
    }
  }
  goodsMucth_ = total;
  return total;
}

std::string CartState::collectCartIds() const {
  std::string ids;
  for (const auto& piece : collectCartIdPieces()) ids += piece;
  return ids;
}

std::vector<std::string> CartState::collectCartIdPieces() const {
  std::vector<std::string> pieces;
  for (const auto& rows : dataArray_) {
    for (const auto& g : rows) {
      if (g->isSelected) pieces.push_back(g->cart_id + ",");
    }
  }
  return pieces;
}

bool CartState::removeGoods(std::string_view cartId) {
  auto at = positionOfCartId(cartId);
  if (!at) return false;
  const std::size_t s = at->section;
  // The flat index is taken before the row is erased and the offsets are rebuilt, since both steps
  // would shift it.
  const std::size_t flat = flatIndex(s, at->row);
  if (flat < goodsSpecArray_.size()) goodsSpecArray_.erase(goodsSpecArray_.begin() + static_cast<std::ptrdiff_t>(flat));
  auto& rows = dataArray_[s];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at->row));
  // A store left without goods loses its section, store row and state together, keeping the three
  // vectors the same length.
  if (rows.empty()) {
    const auto pos = static_cast<std::ptrdiff_t>(s);
    dataArray_.erase(dataArray_.begin() + pos);
    totalPriceArray_.erase(totalPriceArray_.begin() + pos);
    sectionStateArray_.erase(sectionStateArray_.begin() + pos);
  }
  rebuildOffsets();
  return true;
}

std::string CartState::storeName(std::size_t section) const {
  if (section >= dataArray_.size() || dataArray_[section].empty()) return "";
  return dataArray_[section].back()->store_name;
}

bool CartState::storeCircleSelected(std::size_t section) const {
  if (section >= dataArray_.size()) return false;
  // Either signal is enough: a store in "2", or every goods selected even while the state says
  // "1". A store with no goods rows also counts as selected here.
  if (isStoreAll(section)) return true;
  for (const auto& g : dataArray_[section])
    if (!g->isSelected) return false;
  return true;
}

std::string CartState::specText(std::size_t section, std::size_t row) const {
  std::string text;
  for (const auto& spec : specsOf(section, row)) {
    text += spec->sp_name;
    text += ':';
    text += spec->sp_value_name;
    text += "          ";
  }
  return text;
}

std::string CartState::storeFooterText(std::size_t section) const {
  const ShoppingCartModel* store = storeAt(section);
  if (!store) return "";
  // Count and total come from the store row as the back end sent them, not from the selected
  // goods; only the amount is reformatted through Money.
  return std::string("小计(共")
      .append(store->goods_num_total)
      .append("件):\uFFE5")
      .append(core::Money::parse(store->goods_price_total).text());
}

std::string CartState::loadedTotalText() { return std::string("合计:\uFFE5").append(core::Money().text()); }

std::string CartState::totalText() const { return std::string("合计:\uFFE5").append(goodsMucth_.text()).append("元"); }

QuantityChange stepQuantity(const ShoppingCartModel& goods, bool plus) {
  const long long now = sys::intValueOfText(goods.goods_num);
  if (plus) {
    // At LLONG_MAX one more cannot be formed, so the step is refused as above the stock with
    // quantity 0.
    if (now >= LLONG_MAX) return {QuantityVerdict::AboveStock, 0};
    const long long wanted = now + 1;
    // Only an increase is compared with goods_storage; for example, quantity 5 with storage 5
    // gives AboveStock with 6.
    if (wanted > sys::intValueOfText(goods.goods_storage)) return {QuantityVerdict::AboveStock, wanted};
    if (wanted < 1) return {QuantityVerdict::NotAllowed, wanted};
    return {QuantityVerdict::Send, wanted};
  }
  if (now <= LLONG_MIN + 1) return {QuantityVerdict::NotAllowed, 0};
  const long long wanted = now - 1;
  // From 1 the step down gives 0, which is refused; the stock is not consulted for a decrease.
  if (wanted < 1) return {QuantityVerdict::NotAllowed, wanted};
  return {QuantityVerdict::Send, wanted};
}

QuantityChange dialogQuantity(std::string_view text, std::string_view stock) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isCartBlank(text[begin])) ++begin;
  while (end > begin && isCartBlank(text[end - 1])) --end;
  if (begin == end) return {QuantityVerdict::NotAllowed, 0};
  long long value = 0;
  bool huge = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return {QuantityVerdict::NotAllowed, 0};
    // Once the next digit would pass LLONG_MAX, the value stops growing but the remaining
    // characters are still checked, so "99999999999999999999x" is refused as not a number.
    if (value > (LLONG_MAX - (c - '0')) / 10) huge = true;
    if (!huge) value = value * 10 + (c - '0');
  }
  // "0" and "000" are refused. A number too large to hold is reported above the stock with
  // quantity 0, and " 7 " with stock "5" gives AboveStock with 7.
  if (!huge && value < 1) return {QuantityVerdict::NotAllowed, 0};
  if (huge || value > sys::intValueOfText(stock)) return {QuantityVerdict::AboveStock, huge ? 0 : value};
  return {QuantityVerdict::Send, value};
}

namespace cart_tags {

int encode(std::size_t section, std::size_t row, int base) {
  const auto b = static_cast<std::size_t>(base);
  // row must be below base, and section at most (INT_MAX - row) / base, so that section × base +
  // row still fits in an int; for example, section 2, row 5, base 1000 gives 2005.
  if (row >= b || section > static_cast<std::size_t>((INT_MAX - static_cast<int>(row)) / base)) return -1;
  return static_cast<int>(section * b + row);
}

std::optional<CartPosition> decode(int tag, int base, const CartState& cart) {
  if (tag < 0 || base <= 0) return std::nullopt;
  // Division undoes encode: 2005 with base 1000 gives section 2, row 5. The position is then
  // checked against the current cart, so a tag past its rows gives nothing.
  const CartPosition at{static_cast<std::size_t>(tag / base), static_cast<std::size_t>(tag % base)};
  if (!cart.goodsAt(at.section, at.row)) return std::nullopt;
  return at;
}

}  // namespace cart_tags

}  // namespace shopping
