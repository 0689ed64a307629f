#include "regionpicker/ProvincialCityVC.h"

#include "logic/core/region/CityNameModel.h"
#include "regionpicker/CountyVC.h"

namespace core {

void ProvincialCityVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("市");
  createTableView();
  loadStep(stepTable());
}

void ProvincialCityVC::didPick(const CityNameModel& entry) {
  auto next = std::make_shared<CountyVC>();
  next->setProvinceStr(provinceStr() + entry.city_name());
  next->setCityId(entry.city_id());
  next->setIsReceiveAddressClick(receiveAddressClick());
  pushStep(next);
}

}  // namespace core
