/*
 * Sets up the class-opened categories page: a search button, the panes from y 104, the class data,
 * then the goods of the opener's class. Picking a row marks it, unmarks the old row and requests
 * its goods.
 */
#include "catalogue/HomeClassifyVC.h"

#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

#include "catalogue/ClassifyTabCell.h"
#include "platform/ui/Screen.h"

namespace catalogue {

void HomeClassifyVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("分类");

  const double w = ui::Screen::mainBounds().width();
  view()->setBackgroundColor(ui::Color::white());
  auto button = std::make_shared<ui::Button>(ui::Rect{10, 69, w - 20, 30});
  button->setOutletName("searchBtn");
  button->setTitle("搜索");
  button->setTitleColor(ui::Color::black());
  screenparts::onTap(*button, selfAs<HomeClassifyVC>(), "searchBtnClick:", &HomeClassifyVC::searchBtnClick);
  view()->addSubview(button);
  buildPanes(104);

  loadClassData();
  // The selection starts at the opener's class, not at a row's class.
  selectedGcId_ = gc_id_;
  getGoodsDatabyClassid(gc_id_);
}

void HomeClassifyVC::selectClassRow(int row) {
  if (auto cell = visibleTabCell(row)) cell->changeFlageby(true);
  // The new cell is marked before this check, so tapping the selected row again only re-marks it.
  if (row == selectRow()) return;
  if (auto old = visibleTabCell(selectRow())) old->changeFlageby(false);
  setSelectRow(row);
  selectedGcId_ = classMtArray()[row]->gc_id();
  getGoodsDatabyClassid(selectedGcId_);
}

void HomeClassifyVC::searchBtnClick(ui::Button&) { pushGoodsList("", ""); }

void HomeClassifyVC::headclick(ui::Control& sender) {
  const int section = sender.tag();
  // Headers carry their section as tag; unknown sections are ignored.
  if (section < 0 || section >= static_cast<int>(collectionMtTitleArray().size())) return;
  const auto& title = collectionMtTitleArray()[section];
  pushGoodsList(title->gc_id(), title->gc_name());
}

}  // namespace catalogue
