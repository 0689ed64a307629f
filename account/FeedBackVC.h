#pragma once
// The feedback page (minimal for now).
#include "core/ui/RootVC.h"

namespace account {

class FeedBackVC : public core::RootVC {
 public:
  void viewDidLoad() override;
};

}  // namespace account
