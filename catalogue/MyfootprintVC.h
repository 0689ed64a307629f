#pragma once
// The goods the signed-in user has looked at, page by page, with a "清空" button that clears
// them all at the back end.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/MyFooterModel.h"
#include "core/ui/PagedList.h"
#include "core/ui/RootVC.h"
#include "platform/ui/TableView.h"

namespace core {
class RequestCenter;
}

namespace catalogue {

class MyfootprintVC : public core::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  void addRefreshHeaderAndFooter();
  // Installs the "清空" button once there are rows.
  void isHiddenEmptyButton();
  // The "清空" button's action.
  void rightNavBtnClick();
  using core::RootVC::rightNavBtnClick;
  void sendDelleteRequestData();
  // Only logs the sender's tag; nothing attaches it.
  void addButtonClick(ui::Control& sender);

  std::shared_ptr<ui::TableView> myFooterTableView() const { return myFooterTableView_.lock(); }
  const std::vector<std::shared_ptr<MyFooterModel>>& dataArray() const { return dataArray_; }
  int page() const { return list_ ? list_->page() : 0; }
  const Value& postDic() const;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath&) override;
  bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
  ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const ui::IndexPath&) override {
    return ui::TableViewCellEditingStyle::None;
  }

 private:
  void handleLoad(const Value& answer);
  core::PagedList::More handleMore(const Value& answer);

  std::weak_ptr<ui::TableView> myFooterTableView_;
  std::vector<std::shared_ptr<MyFooterModel>> dataArray_;
  core::RequestCenter* requestCenter_ = nullptr;
  std::shared_ptr<core::PagedList> list_;
};

}  // namespace catalogue
