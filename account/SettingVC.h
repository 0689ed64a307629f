#pragma once
// The settings page (minimal for now).
#include "core/ui/RootVC.h"

namespace account {

class SettingVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace account
