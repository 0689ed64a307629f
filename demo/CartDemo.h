#pragma once
// The demo back end's cart: "app/cart/index" (lines grouped by store, with the store totals),
// "app/cart/edit_cart_num", "app/cart/del", and adding goods for "app/cart/add". The lines live
// in the shared shopping state (ShopState::cart); the demo cart starts with a few goods of
// several stores, some with options (规格).
#include <string>
#include <vector>

#include "demo/Server.h"
#include "platform/foundation/Value.h"

namespace demo {

class DemoBackend;
struct CatalogueGoods;
struct ShopState;

// Installs the cart calls (a section of DemoSections.def) and fills an empty cart with the demo lines.
void installCart(DemoBackend& demo);

// Adds `quantity` of the goods to the cart, or more of it to its line; answers the failure text,
// or "" when it was added. Call with demo.mutex() held.
std::string addToCart(ShopState& shop, const CatalogueGoods& goods, long long quantity, const std::string& origin);

// The cart ids of a "cart_ids" text ("11,12," or "11"): the pieces between commas, blanks
// dropped, empty pieces skipped.
std::vector<std::string> splitCartIds(const std::string& text);

// The "data" of an "app/cart/index" answer for the cart as it is. Call with demo.mutex() held.
Value cartIndexData(const ShopState& shop);

}  // namespace demo
