#pragma once
// The region picker's second step, "市": the cities of the picked province.
#include <string>

#include "regionpicker/ChooseCityVC.h"

namespace regionpicker {

class ProvincialCityVC : public ChooseCityVC {
 public:
  ProvincialCityVC() : ChooseCityVC(core::region::Level::City, "") {}

  void viewDidLoad() override;

  // The province's name and id.
  const std::string& provinceStr() const { return pathText_; }
  void setProvinceStr(const std::string& text) { pathText_ = text; }
  const std::string& provinceId() const { return parentId_; }
  void setProvinceId(const std::string& id) { parentId_ = id; }
  bool receiveAddressClick() const { return receiveAddress_; }
  void setReceiveAddressClick(bool flag) { receiveAddress_ = flag; }

  std::shared_ptr<ui::TableView> provinceTableView() const { return stepTable(); }

 protected:
  void didPick(const core::CityNameModel& entry) override;
};

}  // namespace regionpicker
