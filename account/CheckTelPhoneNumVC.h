#pragma once
// Step 1 of the password reset: the phone number to verify (empty for now).
#include "core/ui/RootVC.h"

namespace account {

class CheckTelPhoneNumVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace account
