#pragma once
// Step 1 of the registration: phone, SMS code and password (empty for now).
#include "core/ui/RootVC.h"

namespace account {

class RegisterVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace account
