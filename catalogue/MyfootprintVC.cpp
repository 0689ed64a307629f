/*
 * Shows the user's browsing footprints as a paged table of goods. viewDidLoad builds the table and
 * a paged list for "app/User/my_footprint", and the list's answers arrive in handleLoad and
 * handleMore, which fill rows_. Once rows exist, isHiddenEmptyButton puts up a "清空" bar button.
 * Tapping it sends a delete request, and a successful answer empties rows_ and reloads the table.
 */
#include "catalogue/MyfootprintVC.h"

#include "catalogue/FootPointCell.h"
#include "platform/foundation/Log.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"
#include "screenparts/Wiring.h"

namespace catalogue {

void MyfootprintVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("我的足迹");
  auto table = createTable("myFooterTableView", FootPointCell::kRowHeight);
  createList("app/User/my_footprint", Value{{"user_id", userId()}});
  addRefreshHeaderAndFooter();
  list()->beginRefresh();
  screenparts::GHControl::setExtraCellLineHidden(*table);
}

void MyfootprintVC::handleLoad(const Value& answer) {
  // The page from the answer is set first, but any non-empty first page then sets the next request
  // to page 2, whatever page the answer named.
  list()->setPage(static_cast<int>(sys::intValue(sys::member(sys::member(answer, "data"), "page"))));
  rows_.replace(answer);
  if (!rows_.rows().empty()) list()->setPage(2);
  isHiddenEmptyButton();
  if (auto table = myFooterTableView()) table->reloadData();
  if (rows_.rows().empty()) screenparts::showToast("暂时无数据");
}

screenparts::PagedList::More MyfootprintVC::handleMore(const Value& answer) {
  // Only an answer that passed its code test reaches here, so a "Hacker!" answer has already
  // had its rule applied instead of ending in no-more-data.
  const long long amount = sys::intValue(sys::member(sys::member(answer, "data"), "pageamount"));
  // Paging stops when the next page number is past the answer's pageamount: with a pageamount of
  // 3, page 4 gives NoMoreData.
  if (list()->page() > amount) return screenparts::PagedList::More::NoMoreData;
  return rows_.append(answer);
}

void MyfootprintVC::isHiddenEmptyButton() {
  // With no rows nothing is installed, and a button put up earlier is left in place.
  if (rows_.rows().empty()) return;
  // The header's using-declaration also brings the base's rightNavBtnClick into scope, so the
  // explicit pointer type picks the no-argument overload.
  void (MyfootprintVC::*clear)() = &MyfootprintVC::rightNavBtnClick;  // not the base's one
  auto button =
      screenparts::GHControl::createButtonWithFrame(ui::Rect(0, 0, 50, 30), "", this, "rightNavBtnClick",
                                                    screenparts::tapHandler(selfAs<MyfootprintVC>(), clear), "清空");
  button->setOutletName("emptyButton");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void MyfootprintVC::rightNavBtnClick() {
  sys::log("clear footprints");
  sendDelleteRequestData();
}

void MyfootprintVC::sendDelleteRequestData() {
  core::Call(shared_from_this(), "app/User/del_footprint", Value{{"user_id", userId()}})
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([this](const Value&) {
        screenparts::showToast("清空数据成功");
        // Rows are cleared before isHiddenEmptyButton is called, so it returns at once and the
        // table reloads empty.
        rows_.rows().clear();
        isHiddenEmptyButton();
        if (auto table = myFooterTableView()) table->reloadData();
      })
      .onRefused([](const Value&) { screenparts::showToast("数据清空失败，请稍后再试"); })
      .send();
}

void MyfootprintVC::addButtonClick(ui::Control& sender) { sys::logf("%d", sender.tag()); }

double MyfootprintVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return FootPointCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> MyfootprintVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCell<FootPointCell>(FootPointCell::kReuseIdentifier);
  if (!cell) cell = std::make_shared<FootPointCell>();
  // A row with no model gets the cell back unfilled.
  const MyFooterModel* found = modelAt(ip.row);
  if (!found) return cell;
  const MyFooterModel& model = *found;
  if (auto v = cell->contentsLabel()) v->setText(model.goods_name());
  if (auto v = cell->moneyLabel()) v->setText("\uFFE5" + model.goods_price());
  showGoodsImage(cell->productImageView(), model.goods_image());
  return cell;
}

}  // namespace catalogue
