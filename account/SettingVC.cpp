#include "account/SettingVC.h"

namespace account {

void SettingVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("设置");
}

}  // namespace account
