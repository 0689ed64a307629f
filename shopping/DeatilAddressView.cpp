#include "shopping/DeatilAddressView.h"

#include "platform/ui/Screen.h"

namespace shopping {

std::shared_ptr<DeatilAddressView> DeatilAddressView::loadFromNib() {
  const double w = ui::Screen::mainBounds().width();
  auto header = std::make_shared<DeatilAddressView>();
  header->setFrame(ui::Rect(0, 0, w, 84));
  header->setBackgroundColor(ui::Color::white());

  auto label = [&](const char* outlet, const ui::Rect& frame, double size) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setOutletName(outlet);
    l->setFont(ui::Font::systemFont(size));
    header->addSubview(l);
    return l;
  };
  header->nameLabel_ = label("nameLabel", {15, 10, 110, 24}, 15);
  auto phone = label("phoneNum", {130, 10, w - 210, 24}, 15);
  phone->setTextAlignment(ui::TextAlignment::Right);
  header->phoneNum_ = phone;
  auto address = label("addressLabel", {15, 40, w - 90, 36}, 13);
  address->setNumberOfLines(2);
  address->setTextColor(ui::Color::darkGrey());
  header->addressLabel_ = address;

  auto change = std::make_shared<ui::Button>(ui::Rect(w - 70, 24, 55, 36));
  change->setOutletName("changeAdressBtn");
  change->setTitle("修改");
  change->setTitleColor(ui::Color::darkGrey());
  header->addSubview(change);
  header->changeAdressBtn_ = change;
  return header;
}

}  // namespace shopping
