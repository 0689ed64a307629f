#include "catalogue/HeadCollectionReusableView.h"

#include "platform/ui/Screen.h"

namespace catalogue {

HeadCollectionReusableView::HeadCollectionReusableView() {
  const double w = ui::Screen::mainBounds().width();
  setFrame({0, 0, w, 24});
  setBackgroundColor(ui::Color::fromRGB255(241, 245, 246));
  auto label = std::make_shared<ui::Label>(ui::Rect{8, 0, w - 16, 24});
  label->setOutletName("headLab");
  label->setFont(ui::Font::systemFont(13));
  auto ctl = std::make_shared<ui::Control>(ui::Rect{0, 0, w, 24});
  ctl->setOutletName("control");
  addSubview(label);
  addSubview(ctl);
  headLab_ = label;
  control_ = ctl;
}

}  // namespace catalogue
