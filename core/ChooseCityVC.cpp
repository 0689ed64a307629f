/*
 * Shows the first region step as a full-screen table. When an entry is picked, it pushes the next
 * step, carrying over that province's name and id and this screen's receive-address flag.
 */
#include "core/ChooseCityVC.h"

#include "core/ProvincialCityVC.h"
#include "core/region/CityNameModel.h"
#include "platform/ui/Screen.h"

namespace core {

std::shared_ptr<ui::TableView> ChooseCityVC::buildLayout() {
  const ui::Rect bounds = ui::Screen::mainBounds();
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds.width(), bounds.height()));
  table->setOutletName("chooseCitytableView");
  view()->addSubview(table);
  return table;
}

void ChooseCityVC::viewDidLoad() {
  // The base class runs first, so the back and right navigation buttons exist before the table is
  // added.
  RootVC::viewDidLoad();
  auto table = buildLayout();
  setTitle("选择城市");
  loadStep(table);
}

void ChooseCityVC::viewWillAppear(bool animated) {
  RootVC::viewWillAppear(animated);
  recordOpenerIfNone();
}

void ChooseCityVC::didPick(const CityNameModel& entry) {
  auto next = std::make_shared<ProvincialCityVC>();
  next->setProvinceStr(entry.province_name());
  next->setProvinceId(entry.province_id());
  next->setReceiveAddressClick(isReceiveAddressClick());
  pushStep(next);
}

}  // namespace core
