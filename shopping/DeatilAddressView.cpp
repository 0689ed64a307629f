/*
 * Lays out the address header in code: name, phone and address labels and a change button on a
 * white frame as wide as the screen.
 */
#include "shopping/DeatilAddressView.h"

#include "platform/ui/Screen.h"
#include "screenparts/ViewParts.h"

namespace shopping {

// Positions follow the screen width. At 375, the right-aligned phone label spans x 130 to 295, the
// two-line address spans 15 to 300, and the button spans 305 to 360.
std::shared_ptr<DeatilAddressView> DeatilAddressView::loadFromNib() {
  const double w = ui::Screen::mainBounds().width();
  auto header = std::make_shared<DeatilAddressView>();
  header->setFrame(ui::Rect(0, 0, w, 84));
  header->setBackgroundColor(ui::Color::white());

  screenparts::addLabel(*header, header->nameLabel_, "nameLabel", {15, 10, 110, 24},
                        {.font = ui::Font::systemFont(15)});
  screenparts::addLabel(*header, header->phoneNum_, "phoneNum", {130, 10, w - 210, 24},
                        {.font = ui::Font::systemFont(15), .alignment = ui::TextAlignment::Right});
  screenparts::addLabel(*header, header->addressLabel_, "addressLabel", {15, 40, w - 90, 36},
                        {.font = ui::Font::systemFont(13), .color = ui::Color::darkGrey(), .lines = 2});

  auto change = std::make_shared<ui::Button>(ui::Rect(w - 70, 24, 55, 36));
  change->setOutletName("changeAdressBtn");
  change->setTitle("修改");
  change->setTitleColor(ui::Color::darkGrey());
  header->addSubview(change);
  // The labels and the button are held weakly; the header's subviews keep them alive.
  header->changeAdressBtn_ = change;
  return header;
}

}  // namespace shopping
