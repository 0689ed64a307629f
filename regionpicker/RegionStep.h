#pragma once
// What every step of the region picker does, written once. A step lists the entries of its level
// below the entry picked in the step before ("app/Address/get_region"), shows their names, and on
// a tap stores the picked entry's name and id under its level's keys and goes on: the steps
// before the last push the next step, the last posts the picked text and returns to the opener.
//
// The opener is the screen below the first step, recorded when that step comes on screen and
// handed down the steps, so the picker returns to it wherever it stands on the stack.
#include <memory>
#include <string>
#include <vector>

#include "logic/core/region/RegionChain.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/TableView.h"

namespace core {
class CityNameModel;
}
namespace ui {
class ViewController;
}

namespace regionpicker {

class RegionStep : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 50;

  core::region::Level level() const { return level_; }
  // The entries of the last answer, in its order.
  const std::vector<std::shared_ptr<core::CityNameModel>>& dataArray() const { return dataArray_; }
  // The screen the last step returns to.
  std::shared_ptr<ui::ViewController> opener() const { return opener_.lock(); }
  void setOpener(const std::weak_ptr<ui::ViewController>& opener);

  // Asks the back end for the level's entries below the id received (step 1: "0").
  virtual void sendRequestData();
  // A plain table named "provinceTableView" over tableFrame(), added to the view (steps 2 to 5).
  virtual void createTableView();

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

 protected:
  RegionStep(core::region::Level level, std::string parentId) : level_(level), parentId_(std::move(parentId)) {}

  // The screen this step is.
  ui::ViewController& stepScreen();
  std::shared_ptr<ui::TableView> stepTable() const { return table_.lock(); }
  virtual ui::Rect tableFrame() const;
  // A plain table named `outlet` over tableFrame(), added to the view as the step's table.
  std::shared_ptr<ui::TableView> addTable(const std::string& outlet);
  // After the title: a new empty list, the table's roles and empty footer, then the request.
  void loadStep(const std::shared_ptr<ui::TableView>& table);
  // Makes this step the table's data source and delegate and keeps it as the step's table.
  void adoptTable(const std::shared_ptr<ui::TableView>& table);
  // A row: a cell from the table's reuse queue, else a new one, showing `name`.
  static std::shared_ptr<ui::TableViewCell> cityCell(ui::TableView& table, const std::string& name);
  // A tapped row is deselected inside a 0.3-second animation.
  static void deselectTapped(ui::TableView& table, const ui::IndexPath& ip);
  // Called after the picked entry's keys are stored.
  virtual void didPick(const core::CityNameModel& entry) = 0;
  // Hands the opener down and pushes the next step (animated).
  template <class Step>
  void pushStep(const std::shared_ptr<Step>& next) {
    pushStep(next, *next);
  }
  void pushStep(const std::shared_ptr<ui::ViewController>& next, RegionStep& nextStep);
  // The end: posts the picked text and returns to the opener.
  void finish(const std::string& pickedText, bool receiveAddress);
  // A step that was handed no opener takes the screen below it on its stack.
  void recordOpenerIfNone();

  core::region::Level level_;
  // The text and id received from the step before.
  std::string pathText_;
  std::string parentId_;
  // Whether the address editor opened the picker; passed down unchanged.
  bool receiveAddress_ = false;

 private:
  std::vector<std::shared_ptr<core::CityNameModel>> dataArray_;
  std::weak_ptr<ui::TableView> table_;
  std::weak_ptr<ui::ViewController> opener_;
  bool openerKnown_ = false;
};

}  // namespace regionpicker
