#pragma once
// The region picker's first step (minimal for now).
#include "core/ui/RootVC.h"

namespace core {

class ChooseCityVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace core
