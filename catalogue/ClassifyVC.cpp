/*
 * The concrete categories page. It puts a search field and button above the shared panes, asks for
 * the classes on appear, loads the first class's goods once the classes arrive, and turns row
 * taps, section headers and searches into navigation.
 */
#include "catalogue/ClassifyVC.h"

#include "catalogue/ClassifyTabCell.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/Wiring.h"

namespace catalogue {

void ClassifyVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // A negative row goes back to 0; otherwise the stored row is kept.
  if (selectRow() <= 0) setSelectRow(0);
  setAutomaticallyAdjustsScrollViewInsets(false);

  const double w = ui::Screen::mainBounds().width();
  view()->setBackgroundColor(ui::Color::white());
  // The field and button span y 20 to 50, and the panes are built from y 58 below them.
  auto field = std::make_shared<ui::TextField>(ui::Rect{10, 20, w - 70, 30});
  field->setOutletName("searchTextField");
  field->setPlaceholder("请输入商品名称");
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setFont(ui::Font::systemFont(14));
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  field->setDelegate(selfAs<ClassifyVC>());
  auto button = std::make_shared<ui::Button>(ui::Rect{w - 55, 20, 45, 30});
  button->setOutletName("searchBtn");
  button->setTitle("搜索");
  button->setTitleColor(ui::Color::black());
  screenparts::onTap(*button, selfAs<ClassifyVC>(), "searchBtnClick:", &ClassifyVC::searchBtnClick);
  view()->addSubview(field);
  view()->addSubview(button);
  searchTextField_ = field;

  // Lists start empty; the panes register their cells.
  buildPanes(58);
}

void ClassifyVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setTitle("分类");
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
  // Asking only while the list is empty keeps a returning visit from appending the classes a
  // second time.
  if (classMtArray().empty()) loadClassData();
}

void ClassifyVC::classDataDidLoad() {
  // No class, no second-level classes to ask for: the right pane stays empty.
  if (classMtArray().empty()) return;
  // The first class becomes the selection, which matches row 0, the default lit row.
  selectedGcId_ = classMtArray().front()->gc_id();
  getGoodsDatabyClassid(selectedGcId_);
}

void ClassifyVC::selectClassRow(int row) {
  // Tapping the row that is already picked sends no request and runs no animation.
  if (row == selectRow()) return;
  // The old cell is null when its row is off screen. It is then unlit later, when
  // cellForRowAtIndexPath configures it against the new selectRow.
  auto oldCell = visibleTabCell(selectRow());
  // The row counts as picked from the tap on, so a second quick tap never lights two rows.
  setSelectRow(row);
  // didSelectRow has already bounds-checked `row`.
  selectedGcId_ = classMtArray()[row]->gc_id();
  std::weak_ptr<ClassifyVC> weak = selfAs<ClassifyVC>();
  ui::animate(
      0.3,
      [oldCell] {
        if (oldCell) oldCell->changeFlageby(false);
      },
      [weak, row](bool) {
        auto page = weak.lock();
        // The weak pointer does not keep a closed page alive. The row check stops a completion
        // from lighting a row that a later tap has replaced.
        if (!page || page->selectRow() != row) return;
        if (auto cell = page->visibleTabCell(row)) cell->changeFlageby(true);
      });
  // The request does not wait for the animation, and selectedGcId_ is already set, so answers for
  // earlier classes are dropped.
  getGoodsDatabyClassid(selectedGcId_);
}

ui::EdgeInsets ClassifyVC::sectionInsets() const {
  // For example, on a 375-point screen the insets are {5, 15, 5, 15}.
  const double s = classifySideInset(ui::Screen::mainBounds().width());
  return {5, s, 5, s};
}

void ClassifyVC::searchBtnClick(ui::Button&) {
  auto field = searchTextField();
  if (field) field->resignFirstResponder();
  // The search always sends an empty class id. A missing field gives an empty keyword.
  pushGoodsList("", field ? field->text() : "");
}

void ClassifyVC::headclick(ui::Control& sender) {
  const int section = sender.tag();
  // The header's tag is its section, set in viewForSupplementaryElement.
  if (section < 0 || section >= static_cast<int>(collectionMtTitleArray().size())) return;
  pushGoodsList(collectionMtTitleArray()[section]->gc_id(), "");
}

bool ClassifyVC::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

}  // namespace catalogue
