#pragma once
// The goods the signed-in user has looked at, page by page, with a "清空" button that clears
// them all at the back end.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/GoodsRecordListVC.h"
#include "logic/catalogue/MyFooterModel.h"

namespace catalogue {

class MyfootprintVC : public GoodsRecordListVC<MyFooterModel> {
 public:
  void viewDidLoad() override;

  // Installs the "清空" button once there are rows.
  void isHiddenEmptyButton();
  // The "清空" button's action.
  void rightNavBtnClick();
  using screenparts::RootVC::rightNavBtnClick;
  void sendDelleteRequestData();
  // Only logs the sender's tag; nothing attaches it.
  void addButtonClick(ui::Control& sender);

  std::shared_ptr<ui::TableView> myFooterTableView() const { return table_.lock(); }

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
  ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const ui::IndexPath&) override {
    return ui::TableViewCellEditingStyle::None;
  }

 private:
  void handleLoad(const Value& answer) override;
  screenparts::PagedList::More handleMore(const Value& answer) override;
};

}  // namespace catalogue
