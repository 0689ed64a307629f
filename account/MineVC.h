#pragma once
// The user-centre tab's root screen (minimal until the user centre lands).
#include "platform/ui/ViewController.h"

namespace account {

class MineVC : public ui::ViewController {
 public:
  MineVC() = default;
};

}  // namespace account
