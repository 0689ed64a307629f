#pragma once
// Base of the four order lists (all orders, awaiting payment, awaiting shipment, awaiting
// receipt): one grouped table with a section per order (header with the pay serial number and
// status, one row with the goods, footer with the amount and the state's buttons), loaded and
// paged from "app/User/my_order", and the actions the footers offer.
#include <memory>
#include <string>
#include <vector>

#include "logic/shopping/OrderListRows.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screenparts/PagedList.h"
#include "screenparts/RootVC.h"

namespace ui {
class Button;
}

namespace shopping {

class OrderListVC : public screenparts::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 45;
  static constexpr double kFooterHeight = 45;
  static constexpr double kRowHeight = 77;
  // The reasons the cancel sheet offers, in order.
  static const std::vector<std::string>& cancelReasons();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  const std::vector<std::shared_ptr<AllGoodsOrders>>& dataArray() const { return dataArray_; }
  const std::vector<OrderGoods>& subMutArray() const { return subMutArray_; }
  int page() const { return list_ ? list_->page() : 0; }
  const Value& postDic() const;
  const std::string& orderIds() const { return orderIds_; }
  std::shared_ptr<ui::Label> label() const { return label_.lock(); }
  std::shared_ptr<ui::TableView> tableView() const { return table_.lock(); }
  std::shared_ptr<ui::View> headView() const { return headView_.lock(); }
  std::shared_ptr<ui::View> footView() const { return footView_.lock(); }

  // What a passing pull-down answer and a passing load-more answer do to the rows.
  void handleLoad(const Value& answer);
  screenparts::PagedList::More handleMore(const Value& answer);

  // New pull-down header and load-more footer, then a pull-down.
  void addRefreshHeaderAndFooter();

  int numberOfSections(ui::TableView&) override { return static_cast<int>(dataArray_.size()); }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  double heightForHeader(ui::TableView&, int) override { return kHeaderHeight; }
  double heightForFooter(ui::TableView&, int) override { return kFooterHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  // Opens the goods page of the order's first goods.
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

  // Actions; the sender's tag is the section.
  void headerClick(ui::Control& sender);
  void payBtnClick(ui::Control& sender);
  // Asks "app/pay" for the order's payment page and opens it.
  void gotoPayWebView(const AllGoodsOrders& order);
  // Keeps the order's pay serial number, then offers the reasons.
  void cancelBtnClick(ui::Control& sender);
  void createFeedBackView();
  void sendRequestDataCancelOrderId(const std::string& orderIds, const std::string& reason);
  void againPayBtnClick(ui::Control& sender);
  void pushConfirmVC(const AllGoodsOrders& order);
  // Opens the order detail of the order (by its pay serial number).
  void pushOrderDetails(const AllGoodsOrders& order);
  void confirmReceiptClick(ui::Control& sender);
  void confirmReceipt(const AllGoodsOrders& order);

 protected:
  struct Settings {
    std::string title;
    std::string orderState;  // the "order_state" filter
    std::string emptyText;
    std::string tableOutlet;
    bool allOrders = false;  // page from the answer when empty, "￥" amounts, toast after a cancel
    // The state lists' fixed header status and footer caption (the all-orders list has its own).
    std::string headStatus{};
    std::string footCaption{};
    double footCaptionWidth = 60;
  };
  explicit OrderListVC(Settings settings) : settings_(std::move(settings)) {}

  // A state list's header: "订单号:", the pay serial number and the fixed status.
  virtual std::shared_ptr<ui::View> createHeadView(int section);
  // A state list's footer: the caption and the amount as received, no buttons.
  virtual std::shared_ptr<ui::View> createFootView(int section);
  // Called after a multi-goods row was given its goods.
  virtual void configureMultiGoodsRow(ui::TableViewCell&, int /*section*/) {}

  // The header control shared by the lists: white, a grey strip on top, the shop image, and the
  // caption, number and status labels (outlets "caption", "number", "status").
  std::shared_ptr<ui::Control> makeHeader(int section, const std::string& caption, const ui::Rect& numberFrame,
                                          const std::string& status, const ui::Rect& statusFrame,
                                          const ui::Color& statusColor, ui::TextAlignment statusAlignment);
  // The footer view shared by the lists: white, hairline on top, grey strip at the bottom, the
  // caption and the amount labels (outlets "caption", "amount").
  std::shared_ptr<ui::View> makeFooter(const std::string& caption, const ui::Rect& captionFrame,
                                       const std::string& amount, const ui::Rect& amountFrame);
  // A footer button tagged with the section running `method` on a tap.
  std::shared_ptr<ui::Button> addFooterButton(ui::View& footer, int section, const std::string& title,
                                              const ui::Rect& frame, const std::string& action,
                                              void (OrderListVC::*method)(ui::Control&), bool highlightedLooks = true);
  const AllGoodsOrders* orderAt(int section) const;
  static double screenWidth();
  static double screenHeight();

  bool standAlone_ = false;
  std::string orderIds_;
  std::weak_ptr<ui::View> headView_;
  std::weak_ptr<ui::View> footView_;

 private:
  Settings settings_;
  std::vector<std::shared_ptr<AllGoodsOrders>> dataArray_;
  std::vector<OrderGoods> subMutArray_;
  std::weak_ptr<ui::TableView> table_;
  std::weak_ptr<ui::Label> label_;
  std::shared_ptr<screenparts::PagedList> list_;
};

}  // namespace shopping
