#pragma once
// The region picker's last step, "村": the villages of the picked town. A tap stores the village,
// posts the five names run together ("receiveAddressCityName" when the address editor opened the
// picker, else "cityName") and returns to the screen that opened the picker.
#include <string>

#include "regionpicker/ChooseCityVC.h"

namespace regionpicker {

class ChooseVillageVC : public ChooseCityVC {
 public:
  ChooseVillageVC() : ChooseCityVC(core::region::Level::Village, "") {}

  void viewDidLoad() override;

  // The province's, city's, county's and town's names run together, and the town's id.
  const std::string& villageStr() const { return pathText_; }
  void setVillageStr(const std::string& text) { pathText_ = text; }
  const std::string& villageId() const { return parentId_; }
  void setVillageId(const std::string& id) { parentId_ = id; }
  bool receiveAddressClick() const { return receiveAddress_; }
  void setReceiveAddressClick(bool flag) { receiveAddress_ = flag; }

  std::shared_ptr<ui::TableView> provinceTableView() const { return stepTable(); }

 protected:
  void didPick(const core::CityNameModel& entry) override;
};

}  // namespace regionpicker
