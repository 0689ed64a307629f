/*
 * Gives each of three spare screens its title after the base RootVC setup has run; nothing else is
 * loaded or shown.
 */
#include "shopping/SpareOrderScreens.h"

namespace shopping {

void OrderSuccessVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("订单成功");
}

void EvaluateVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("发表评价");
}

void CashierDesk::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("收银台");
}

}  // namespace shopping
