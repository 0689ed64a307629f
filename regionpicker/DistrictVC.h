#pragma once
// A fixed list of twelve cities titled "县"; no opener creates it. It sends no request, and a tap
// opens another one.
#include <memory>

#include "regionpicker/ChooseCityVC.h"

namespace regionpicker {

class DistrictVC : public ChooseCityVC {
 public:
  static constexpr int kRowCount = 12;
  static const char* const kNames[kRowCount];

  DistrictVC() : ChooseCityVC(core::region::Level::County, "") {}

  void viewDidLoad() override;

  std::shared_ptr<ui::TableView> tableView() const { return stepTable(); }

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

 protected:
  void didPick(const core::CityNameModel&) override {}
};

}  // namespace regionpicker
