#pragma once
// The region picker's fourth step, "乡/镇": the towns and townships of the picked county.
#include <string>

#include "regionpicker/ChooseCityVC.h"

namespace regionpicker {

class ChooseTownVC : public ChooseCityVC {
 public:
  ChooseTownVC() : ChooseCityVC(core::region::Level::Town, "") {}

  void viewDidLoad() override;

  // The province's, city's and county's names run together, and the county's id.
  const std::string& townStr() const { return pathText_; }
  void setTownStr(const std::string& text) { pathText_ = text; }
  const std::string& townId() const { return parentId_; }
  void setTownId(const std::string& id) { parentId_ = id; }
  bool receiveAddressClick() const { return receiveAddress_; }
  void setReceiveAddressClick(bool flag) { receiveAddress_ = flag; }

  std::shared_ptr<ui::TableView> provinceTableView() const { return stepTable(); }

 protected:
  void didPick(const core::CityNameModel& entry) override;
};

}  // namespace regionpicker
