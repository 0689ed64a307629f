#include "shopping/ReceiveAddressVC.h"

namespace shopping {

void ReceiveAddressVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("收货地址");
}

}  // namespace shopping
