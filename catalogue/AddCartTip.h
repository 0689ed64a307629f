#pragma once
// The add-to-cart tip: a dark rounded panel with "加入购物车成功" and the image "添加购物成功",
// shown after a successful add and hidden by a one-shot timer. The goods list and the
// favourites use it with their own measures and success tests.
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace core {
enum class SuccessTest;
}
namespace ui {
class ViewController;
}

namespace catalogue {

struct AddCartTipStyle {
  double x;                   // left edge; the width is W - 2x
  double heightDivisor;       // height H / heightDivisor
  ui::Color background;       // before the 0.8 alpha
  double labelBottom;         // label y = tip height - labelBottom
  double imageSize;           // square image at y 10
  double imageHalf;           // image x = tip width / 2 - imageHalf
  double seconds;             // how long the tip shows
  core::SuccessTest addTest;  // what counts as an added answer

  static AddCartTipStyle goodsList();
  static AddCartTipStyle favourites();
};

class AddCartTip {
 public:
  explicit AddCartTip(AddCartTipStyle style) : style_(style) {}

  // Builds the panel over the main screen's bounds, hidden, and adds it to `parent`.
  std::shared_ptr<ui::View> createTipView(ui::View& parent);
  // Shows the panel and schedules a one-shot timer that hides it; the timer replaces the
  // previous one in disappear() without stopping it, so an earlier timer still hides the panel.
  void show();
  // Posts "app/cart/add" for one of the goods: the tip on success, a toast on refusal, no
  // "Hacker!" rule. The tip must belong to `asker`, which the call holds until it is answered.
  void addToCart(std::shared_ptr<ui::ViewController> asker, const std::string& goodsId);
  // The firing of the timer: hides the panel.
  void animalMoveImage();

  std::shared_ptr<ui::View> tipView() const { return tipView_; }
  std::shared_ptr<sys::Timer> disappear() const { return disappear_; }

 private:
  AddCartTipStyle style_;
  std::shared_ptr<ui::View> tipView_;
  std::shared_ptr<sys::Timer> disappear_;
};

}  // namespace catalogue
