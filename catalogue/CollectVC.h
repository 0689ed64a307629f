#pragma once
// The signed-in user's favourites, page by page: swipe to delete one, add one piece to the cart
// from a row, open the goods detail page on a tap.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/AddCartTip.h"
#include "catalogue/MyCollectModel.h"
#include "core/ui/PagedList.h"
#include "core/ui/RootVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace core {
class RequestCenter;
}

namespace catalogue {

class CollectVC : public core::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  void addRefreshHeaderAndFooter();
  void sendDellectRequestData(const ui::IndexPath& ip);
  void addShopGoodsRequestData(int row);
  // Attached in code to each row's add button; the tag is the row.
  void addButtonClick(ui::Control& sender);

  std::shared_ptr<ui::TableView> collectTableView() const { return collectTableView_.lock(); }
  const std::vector<std::shared_ptr<MyCollectModel>>& dataArray() const { return dataArray_; }
  std::shared_ptr<ui::View> tipView() const { return tip_.tipView(); }
  std::shared_ptr<ui::Label> label() const { return label_; }
  std::shared_ptr<sys::Timer> disappear() const { return tip_.disappear(); }
  int page() const { return list_ ? list_->page() : 0; }
  const Value& postDic() const;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath&) override;
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) override;

 private:
  void handleLoad(const Value& answer);
  core::PagedList::More handleMore(const Value& answer);
  void removeFavourite(const std::string& goodsId);

  std::weak_ptr<ui::TableView> collectTableView_;
  std::vector<std::shared_ptr<MyCollectModel>> dataArray_;
  AddCartTip tip_{AddCartTipStyle::favourites()};
  std::shared_ptr<ui::Label> label_;
  core::RequestCenter* requestCenter_ = nullptr;
  std::shared_ptr<core::PagedList> list_;
};

}  // namespace catalogue
