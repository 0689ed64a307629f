#pragma once
// The cart tab's root screen (minimal until the cart lands).
#include "platform/ui/ViewController.h"

namespace shopping {

class ShoppingCartVC : public ui::ViewController {
 public:
  ShoppingCartVC() = default;
};

}  // namespace shopping
