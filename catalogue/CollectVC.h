#pragma once
// The signed-in user's favourites, page by page: swipe to delete one, add one piece to the cart
// from a row, open the goods detail page on a tap.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/AddCartTip.h"
#include "catalogue/GoodsRecordListVC.h"
#include "logic/catalogue/MyCollectModel.h"
#include "platform/ui/Label.h"

namespace catalogue {

class CollectVC : public GoodsRecordListVC<MyCollectModel> {
 public:
  void viewDidLoad() override;

  void sendDellectRequestData(const ui::IndexPath& ip);
  void addShopGoodsRequestData(int row);
  // Attached in code to each row's add button; the tag is the row.
  void addButtonClick(ui::Control& sender);

  std::shared_ptr<ui::TableView> collectTableView() const { return table_.lock(); }
  std::shared_ptr<ui::View> tipView() const { return tip_.tipView(); }
  std::shared_ptr<ui::Label> label() const { return label_; }
  std::shared_ptr<sys::Timer> disappear() const { return tip_.disappear(); }

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) override;

 private:
  void handleLoad(const Value& answer) override;
  screenparts::PagedList::More handleMore(const Value& answer) override;
  void removeFavourite(const std::string& goodsId);

  AddCartTip tip_{AddCartTipStyle::favourites()};
  std::shared_ptr<ui::Label> label_;
};

}  // namespace catalogue
