#include "account/RegisterVC.h"

namespace account {

void RegisterVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("新用户注册");
}

}  // namespace account
