#pragma once
// The address page's header: the receiver, the phone number, the address and the change button.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace shopping {

class DeatilAddressView : public ui::View {
 public:
  // The layout an interface file would hold, over a frame of the screen's width and 84 points.
  static std::shared_ptr<DeatilAddressView> loadFromNib();

  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_.lock(); }
  std::shared_ptr<ui::Label> phoneNum() const { return phoneNum_.lock(); }
  std::shared_ptr<ui::Label> addressLabel() const { return addressLabel_.lock(); }
  std::shared_ptr<ui::Button> changeAdressBtn() const { return changeAdressBtn_.lock(); }

 private:
  std::weak_ptr<ui::Label> nameLabel_;
  std::weak_ptr<ui::Label> phoneNum_;
  std::weak_ptr<ui::Label> addressLabel_;
  std::weak_ptr<ui::Button> changeAdressBtn_;
};

}  // namespace shopping
