#pragma once
// The goods list and search results: ordering (composite, sales, price with an alternating
// direction), search, paging by pull-up, reload by pull-down, add-to-cart per row, and the
// goods detail page on a row tap.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/AddCartTip.h"
#include "logic/catalogue/GoodsModel.h"
#include "logic/catalogue/GoodsOrdering.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenparts/PagedList.h"
#include "screenparts/PagedRows.h"

namespace catalogue {

class CompositeVC : public ui::ViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public ui::TextFieldDelegate {
 public:
  static constexpr int kPageSize = 20;

  const std::string& goods_name() const { return goods_name_; }
  void setGoods_name(const std::string& v) { goods_name_ = v; }
  const std::string& gc_id() const { return gc_id_; }
  void setGc_id(const std::string& v) { gc_id_ = v; }

  // Opens the goods list of a class and/or a search text (either may be empty) on `from`'s
  // navigation stack, the tab bar hidden.
  static void pushFrom(ui::ViewController& from, const std::string& gcId, const std::string& goodsName);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Actions of the interface file.
  void orderByZonghe(ui::Control& sender);
  void orderByxiaoliang(ui::Control& sender);
  void orderByPrice(ui::Control& sender);
  void searchClick(ui::Control& sender);
  void leftNavBarClick(ui::Control& sender);
  // Attached in code to each row's cart button; the tag is the row.
  void addBtnClick(ui::Control& sender);

  // Outlets.
  std::shared_ptr<ui::TableView> compositeTab() const { return compositeTab_.lock(); }
  std::shared_ptr<ui::TextField> searchTextField() const { return searchTextField_.lock(); }
  std::shared_ptr<ui::Label> allLabel() const { return allLabel_.lock(); }
  std::shared_ptr<ui::Label> salesLabel() const { return salesLabel_.lock(); }
  std::shared_ptr<ui::ImageView> priceImageView() const { return priceImageView_.lock(); }
  std::shared_ptr<ui::View> tipView() const { return tip_.tipView(); }
  std::shared_ptr<sys::Timer> disappear() const { return tip_.disappear(); }

  // State.
  int page() const { return goods_.list() ? goods_.list()->page() : 0; }
  int pageSize() const { return pageSize_; }
  const std::vector<std::shared_ptr<GoodsModel>>& goods_Mtlist() const { return goods_.rows(); }
  int orderByNum() const { return static_cast<int>(ordering_.order()); }
  bool orderByPriceFlag() const { return ordering_.nextPriceDescending(); }
  const Value& postDic() const;

  // Table.
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath&) override;
  bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }

  // Search field: gives up the keyboard; does not search.
  bool textFieldShouldReturn(ui::TextField& field) override;

  // What a passing answer of the load and of the load-more does to the rows.
  void handleLoad(const Value& answer);
  screenparts::PagedList::More handleMore(const Value& answer);

 private:
  void buildLayout();
  // Chooses the ordering, shows it on the ordering bar and loads the list again.
  void changePostValue(GoodsOrder order);
  void createTipView();

  std::string goods_name_;
  std::string gc_id_;
  std::weak_ptr<ui::TableView> compositeTab_;
  std::weak_ptr<ui::TextField> searchTextField_;
  std::weak_ptr<ui::Label> allLabel_;
  std::weak_ptr<ui::Label> salesLabel_;
  std::weak_ptr<ui::ImageView> priceImageView_;
  AddCartTip tip_{AddCartTipStyle::goodsList()};
  int pageSize_ = kPageSize;
  GoodsOrdering ordering_;
  screenparts::PagedRows<GoodsModel> goods_;
};

}  // namespace catalogue
