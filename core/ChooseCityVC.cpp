#include "core/ChooseCityVC.h"

namespace core {

void ChooseCityVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  
}

}  // namespace core
