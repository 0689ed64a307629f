#pragma once
// An empty screen; nothing creates it.
#include "platform/ui/ViewController.h"

namespace shopping {

class ShoppingCartVCViewController : public ui::ViewController {
 public:
  void viewDidLoad() override { ui::ViewController::viewDidLoad(); }
  void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }
};

}  // namespace shopping
