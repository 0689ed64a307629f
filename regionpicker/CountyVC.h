#pragma once
// The region picker's third step, "县/区": the counties and districts of the picked city. Its
// table starts below the bar (y 64).
#include <memory>
#include <string>

#include "regionpicker/RegionStep.h"
#include "screenparts/RootVC.h"

namespace regionpicker {

class CountyVC : public screenparts::RootVC, public RegionStep {
 public:
  CountyVC() : RegionStep(core::region::Level::County, "") {}

  void viewDidLoad() override;

  // The province's and city's names run together, and the city's id.
  const std::string& provinceStr() const { return pathText_; }
  void setProvinceStr(const std::string& text) { pathText_ = text; }
  const std::string& cityId() const { return parentId_; }
  void setCityId(const std::string& id) { parentId_ = id; }
  bool isReceiveAddressClick() const { return receiveAddress_; }
  void setIsReceiveAddressClick(bool flag) { receiveAddress_ = flag; }

  std::shared_ptr<ui::TableView> provinceTableView() const { return stepTable(); }

 protected:
  ui::Rect tableFrame() const override;
  void didPick(const core::CityNameModel& entry) override;
};

}  // namespace regionpicker
