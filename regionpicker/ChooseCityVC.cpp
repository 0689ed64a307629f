/*
 * Runs the first step: builds its table and loads the provinces when the view loads, records the
 * opener when it appears, and on a pick pushes the city step seeded with the province.
 */
#include "regionpicker/ChooseCityVC.h"

#include "logic/core/region/CityNameModel.h"
#include "regionpicker/ProvincialCityVC.h"

namespace regionpicker {

std::shared_ptr<ui::TableView> ChooseCityVC::buildLayout() { return addTable("chooseCitytableView"); }

void ChooseCityVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  auto table = buildLayout();
  setTitle("选择城市");
  loadStep(table);
}

void ChooseCityVC::viewWillAppear(bool animated) {
  screenparts::RootVC::viewWillAppear(animated);
  // This runs on each appearance, but it records only once, on the first call that finds this
  // screen on a navigation stack.
  recordOpenerIfNone();
}

void ChooseCityVC::didPick(const core::CityNameModel& entry) {
  auto next = std::make_shared<ProvincialCityVC>();
  next->setProvinceStr(entry.province_name());
  next->setProvinceId(entry.province_id());
  next->setReceiveAddressClick(isReceiveAddressClick());
  pushStep(next);
}

}  // namespace regionpicker
