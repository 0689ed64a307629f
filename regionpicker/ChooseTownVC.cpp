/*
 * The town step lists the towns under the county id. On a pick it pushes the village step, giving
 * it the town's id and the text with the town appended.
 */
#include "regionpicker/ChooseTownVC.h"

#include "logic/core/region/CityNameModel.h"
#include "regionpicker/ChooseVillageVC.h"

namespace regionpicker {

void ChooseTownVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  setTitle("乡/镇");
  createTableView();
  loadStep(stepTable());
}

void ChooseTownVC::didPick(const core::CityNameModel& entry) {
  auto next = std::make_shared<ChooseVillageVC>();
  // The text grows by one name per step, with no separator between the names.
  next->setVillageStr(townStr() + entry.town_name());
  next->setVillageId(entry.town_id());
  next->setReceiveAddressClick(receiveAddressClick());
  pushStep(next);
}

}  // namespace regionpicker
