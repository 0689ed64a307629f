#pragma once
// The account page (minimal for now).
#include "core/ui/RootVC.h"

namespace account {

class MineAccountVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace account
