/*
 * The city step lists the cities under the province id. On a pick it pushes the county step with
 * the city's id and the province name followed by the city name.
 */
#include "regionpicker/ProvincialCityVC.h"

#include "logic/core/region/CityNameModel.h"
#include "regionpicker/CountyVC.h"

namespace regionpicker {

void ProvincialCityVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  setTitle("市");
  createTableView();
  loadStep(stepTable());
}

void ProvincialCityVC::didPick(const core::CityNameModel& entry) {
  auto next = std::make_shared<CountyVC>();
  next->setProvinceStr(provinceStr() + entry.city_name());
  next->setCityId(entry.city_id());
  next->setIsReceiveAddressClick(receiveAddressClick());
  pushStep(next);
}

}  // namespace regionpicker
