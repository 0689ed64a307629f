#include "account/CheckTelPhoneNumVC.h"

namespace account {

void CheckTelPhoneNumVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("验证手机号");
}

}  // namespace account
