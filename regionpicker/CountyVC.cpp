/*
 * The county step lists the counties under the city id, with its table placed 64 points down. On a
 * pick it pushes the town step with the county appended.
 */
#include "regionpicker/CountyVC.h"

#include "logic/core/region/CityNameModel.h"
#include "platform/ui/Screen.h"
#include "regionpicker/ChooseTownVC.h"

namespace regionpicker {

void CountyVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  setTitle("县/区");
  createTableView();
  loadStep(stepTable());
}

ui::Rect CountyVC::tableFrame() const {
  const ui::Rect bounds = ui::Screen::mainBounds();
  // Example: on a 375×667 screen the frame is (0, 64, 375, 603), so the table still ends at the
  // screen's bottom edge.
  return ui::Rect(0, 64, bounds.width(), bounds.height() - 64);
}

void CountyVC::didPick(const core::CityNameModel& entry) {
  auto next = std::make_shared<ChooseTownVC>();
  next->setTownStr(provinceStr() + entry.county_name());
  next->setTownId(entry.county_id());
  next->setReceiveAddressClick(isReceiveAddressClick());
  pushStep(next);
}

}  // namespace regionpicker
