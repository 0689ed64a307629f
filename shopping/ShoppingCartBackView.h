#pragma once
// The empty cart: a picture, a line of text and the button that leads back to the shop.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace shopping {

class ShoppingCartBackView : public ui::View {
 public:
  // The view as its interface file gives it.
  static std::shared_ptr<ShoppingCartBackView> loadFromNib();
  void layoutSubviews() override;

  std::shared_ptr<ui::Button> goLookButton() const { return goLookButton_.lock(); }

 private:
  std::weak_ptr<ui::Button> goLookButton_;
  std::weak_ptr<ui::View> picture_;
  std::weak_ptr<ui::View> note_;
};

}  // namespace shopping
