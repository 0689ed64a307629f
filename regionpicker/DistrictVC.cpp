/*
 * Shows its twelve fixed names itself. viewDidLoad adopts the table without loadStep, so no
 * request is sent and dataArray stays empty.
 */
#include "regionpicker/DistrictVC.h"

#include "platform/ui/NavigationController.h"

namespace regionpicker {

const char* const DistrictVC::kNames[kRowCount] = {"北京",   "海南市", "乌鲁木齐市", "沈阳市", "大连市", "太原市",
                                                   "西安市", "洛阳市", "郑州市",     "深圳市", "广州市", "上海市"};

void DistrictVC::viewDidLoad() {
  screenparts::RootVC::viewDidLoad();
  setTitle("县");
  adoptTable(addTable("tableView"));
}

int DistrictVC::numberOfRowsInSection(ui::TableView&, int) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> DistrictVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  // Rows outside 0 to 11 get an empty label instead of reading past kNames.
  return cityCell(table, ip.row >= 0 && ip.row < kRowCount ? kNames[ip.row] : "");
}

void DistrictVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  deselectTapped(table, ip);
  // This replaces the inherited tap handling, so nothing is stored, didPick is not reached, and
  // each tap pushes a fresh DistrictVC.
  if (auto nav = navigationController()) nav->pushViewController(std::make_shared<DistrictVC>(), true);
}

}  // namespace regionpicker
