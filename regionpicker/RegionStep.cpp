/*
 * Holds the behaviour the steps share. loadStep clears the list, makes this step the table's data
 * source and delegate, and sends the region request; the answer replaces dataArray_ and reloads
 * the table. A tap stores the entry under its level's keys, then calls the subclass's didPick.
 * didPick either pushes the next step through pushStep, which hands the opener along, or calls
 * finish. The opener is held weakly, so the picker does not keep the screen that opened it alive.
 */
#include "regionpicker/RegionStep.h"

#include <algorithm>

#include "logic/core/net/Call.h"
#include "logic/core/region/CityNameModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "regionpicker/ChooseCityTableViewCell.h"
#include "screenparts/GHControl.h"

namespace regionpicker {

// Each step class shown also derives from RootVC; the reference dynamic_cast throws std::bad_cast
// if the object is not a ViewController.
ui::ViewController& RegionStep::stepScreen() { return dynamic_cast<ui::ViewController&>(*this); }

void RegionStep::pushStep(const std::shared_ptr<ui::ViewController>& next, RegionStep& nextStep) {
  // The opener is set before the push, so the next step's recordOpenerIfNone finds it known and
  // does not replace it with the screen directly below.
  nextStep.setOpener(opener_);
  if (auto nav = stepScreen().navigationController()) nav->pushViewController(next, true);
}

void RegionStep::setOpener(const std::weak_ptr<ui::ViewController>& opener) {
  opener_ = opener;
  openerKnown_ = true;
}

void RegionStep::recordOpenerIfNone() {
  // Once known, the opener is never looked up again, even if what was recorded is empty.
  if (openerKnown_) return;
  auto nav = stepScreen().navigationController();
  if (!nav) return;
  const auto stack = nav->viewControllers();
  auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& vc) { return vc.get() == &stepScreen(); });
  if (it == stack.end()) return;
  // For the bottom screen of the stack the opener stays empty but is still marked known, so finish
  // falls back to a single pop.
  if (it != stack.begin()) opener_ = *(it - 1);
  openerKnown_ = true;
}

ui::Rect RegionStep::tableFrame() const {
  const ui::Rect bounds = ui::Screen::mainBounds();
  return ui::Rect(0, 0, bounds.width(), bounds.height());
}

std::shared_ptr<ui::TableView> RegionStep::addTable(const std::string& outlet) {
  // tableFrame is virtual; CountyVC overrides it to start the table 64 points down.
  auto table = std::make_shared<ui::TableView>(tableFrame(), ui::TableViewStyle::Plain);
  table->setOutletName(outlet);
  stepScreen().view()->addSubview(table);
  table_ = table;
  return table;
}

void RegionStep::createTableView() { addTable("provinceTableView"); }

void RegionStep::adoptTable(const std::shared_ptr<ui::TableView>& table) {
  table_ = table;
  if (!table) return;
  // shared_from_this needs the screen to be owned by a shared_ptr already. The aliasing pointers
  // point at this step's bases but share the screen's ownership, so the table keeps the whole
  // screen alive.
  auto screen = stepScreen().shared_from_this();
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(screen, this));
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(screen, this));
}

void RegionStep::loadStep(const std::shared_ptr<ui::TableView>& table) {
  // Cleared first, so a reload before the answer arrives shows no stale rows.
  dataArray_.clear();
  adoptTable(table);
  // A null table leaves the step with no table and sends no request.
  if (!table) return;
  screenparts::GHControl::setExtraCellLineHidden(*table);
  sendRequestData();
}

void RegionStep::sendRequestData() {
  // The step is part of its screen, which the call holds until the answer is handled.
  core::Call(stepScreen().shared_from_this(), core::region::kRegionPath, core::region::requestParams(level_, parentId_))
      .onSuccess([this](const Value& answer) {
        // The whole list is replaced; a later answer overwrites an earlier one.
        dataArray_ = core::region::entriesOf(answer);
        // The table is held weakly. If it is gone, the entries are kept but nothing reloads.
        if (auto table = stepTable()) table->reloadData();
      })
      .send();
}

int RegionStep::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

std::shared_ptr<ui::TableViewCell> RegionStep::cityCell(ui::TableView& table, const std::string& name) {
  auto cell = table.dequeueReusableCell<ChooseCityTableViewCell>(ChooseCityTableViewCell::kReuseIdentifier);
  // If the reuse queue has no cell, a new cell is created with the default style and identifier.
  if (!cell) cell = std::make_shared<ChooseCityTableViewCell>();
  if (auto label = cell->cityName()) label->setText(name);
  return cell;
}

void RegionStep::deselectTapped(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
}

std::shared_ptr<ui::TableViewCell> RegionStep::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  const std::string* name = nullptr;
  // A row outside the list, or an entry without the level's name key, shows an empty name.
  if (ip.row >= 0 && ip.row < static_cast<int>(dataArray_.size()))
    name = dataArray_[static_cast<size_t>(ip.row)]->valueForKey(core::region::keysOf(level_).nameKey);
  return cityCell(table, name ? *name : "");
}

void RegionStep::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  deselectTapped(table, ip);
  // Taps outside the list are still deselected, but otherwise ignored.
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return;
  // Held: the step may leave the stack while it goes on.
  const std::shared_ptr<core::CityNameModel> entry = dataArray_[static_cast<size_t>(ip.row)];
  const auto& keys = core::region::keysOf(level_);
  const std::string* name = entry->valueForKey(keys.nameKey);
  const std::string* id = entry->valueForKey(keys.idKey);
  // A missing name or id is stored as an empty string. The store runs before didPick, so the keys
  // are already written when the next step is pushed.
  core::region::storeLevel(level_, name ? *name : "", id ? *id : "");
  didPick(*entry);
}

void RegionStep::finish(const std::string& pickedText, bool receiveAddress) {
  auto screen = stepScreen().shared_from_this();
  // The chosen name also serves as the key of the picked text in the payload.
  const char* name = core::region::notificationName(receiveAddress);
  // The post happens before any pop, and even without a navigation controller, so observers run
  // while this step is still on the stack.
  sys::NotificationCenter::defaultCenter().post(name, screen.get(), Value{{name, pickedText}});
  auto nav = stepScreen().navigationController();
  if (!nav) return;
  const auto stack = nav->viewControllers();
  auto opener = opener_.lock();
  // The opener must still be on this stack to pop to it. If it was released or removed, the picker
  // goes back one step only.
  if (opener && std::find(stack.begin(), stack.end(), opener) != stack.end()) {
    nav->popToViewController(opener, true);
  } else {
    sys::log("region picker: the screen that opened it is gone; going back one step");
    nav->popViewControllerAnimated(true);
  }
}

}  // namespace regionpicker
