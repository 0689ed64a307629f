#pragma once
#include "platform/ui/ViewController.h"

namespace catalogue {

class HomePageVC : public ui::ViewController {
 public:
  HomePageVC() = default;
};

}  // namespace catalogue
