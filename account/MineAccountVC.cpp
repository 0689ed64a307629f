#include "account/MineAccountVC.h"

namespace account {

void MineAccountVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("我的账户");
}

}  // namespace account
