#pragma once
// One order's detail, asked by its pay serial number: the receiver and address on top, the goods
// lines as rows, the totals, the pay serial number and the order time at the bottom.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "screenparts/RootVC.h"

namespace catalogue {
class GoodsModel;
}

namespace shopping {

class AddressModel;
class OrderModel;

class OrderDetailsVC : public screenparts::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  OrderDetailsVC();
  ~OrderDetailsVC() override;

  void viewDidLoad() override;
  void loadOrderData();

  const std::string& order_id() const { return order_id_; }
  void setOrder_id(const std::string& v) { order_id_ = v; }

  std::shared_ptr<ui::TableView> orderDetalsTableView() const { return table_.lock(); }
  const AddressModel& addressModel() const { return *addressModel_; }
  const OrderModel& orderModel() const { return *orderModel_; }
  const std::vector<std::shared_ptr<catalogue::GoodsModel>>& goods_Mutlist() const { return goods_Mutlist_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(goods_Mutlist_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  double heightForHeader(ui::TableView&, int) override;
  double heightForFooter(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;

  // Shows the "data" of the detail answer: the address, the order and every order's goods.
  void fill(const Value& data);

 private:
  std::string order_id_;
  std::weak_ptr<ui::TableView> table_;
  std::unique_ptr<AddressModel> addressModel_;
  std::unique_ptr<OrderModel> orderModel_;
  std::vector<std::shared_ptr<catalogue::GoodsModel>> goods_Mutlist_;
};

// A bare order-detail screen that nothing opens: a scroll view and the title.
class DetailOrderVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;
  std::shared_ptr<ui::ScrollView> detailScrollView() const { return detailScrollView_.lock(); }

 private:
  std::weak_ptr<ui::ScrollView> detailScrollView_;
};

}  // namespace shopping
