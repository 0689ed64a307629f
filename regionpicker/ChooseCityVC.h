#pragma once
// The region picker's first step, "选择城市": the provinces. An opener sets the ten region keys
// to empty texts (GHControl::defultsForEmpty), sets isReceiveAddressClick when it is the address
// editor, pushes this step and observes the notification the last step posts (RegionStep.h).
#include <memory>

#include "regionpicker/RegionStep.h"
#include "screenparts/RootVC.h"

namespace regionpicker {

class ChooseCityVC : public screenparts::RootVC, public RegionStep {
 public:
  ChooseCityVC() : RegionStep(core::region::Level::Province, core::region::kTopParentId) {}

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // YES when the address editor opened the picker.
  bool isReceiveAddressClick() const { return receiveAddress_; }
  void setIsReceiveAddressClick(bool flag) { receiveAddress_ = flag; }

  // The table of the step's layout.
  std::shared_ptr<ui::TableView> chooseCitytableView() const { return stepTable(); }

 protected:
  // For the steps that derive from this one.
  ChooseCityVC(core::region::Level level, std::string parentId) : RegionStep(level, std::move(parentId)) {}
  void didPick(const core::CityNameModel& entry) override;

 private:
  // The layout an interface file would hold: one full-screen table.
  std::shared_ptr<ui::TableView> buildLayout();
};

}  // namespace regionpicker
