#include "regionpicker/ChooseVillageVC.h"

#include "logic/core/region/CityNameModel.h"

namespace core {

void ChooseVillageVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("村");
  createTableView();
  loadStep(stepTable());
}

void ChooseVillageVC::didPick(const CityNameModel& entry) {
  finish(villageStr() + entry.village_name(), receiveAddressClick());
}

}  // namespace core
