#pragma once
// The receiving-address editor (minimal for now).
#include "core/ui/RootVC.h"

namespace shopping {

class ReceiveAddressVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace shopping
