/*
 * The last step lists the villages under the town id. On a pick it hands finish the text with all
 * five names.
 */
#include "regionpicker/ChooseVillageVC.h"

#include "logic/core/region/CityNameModel.h"

namespace regionpicker {

void ChooseVillageVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  setTitle("村");
  createTableView();
  loadStep(stepTable());
}

void ChooseVillageVC::didPick(const core::CityNameModel& entry) {
  finish(villageStr() + entry.village_name(), receiveAddressClick());
}

}  // namespace regionpicker
