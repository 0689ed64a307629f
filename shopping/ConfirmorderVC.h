#pragma once
// The order confirmation: asks "app/goods/confirm" for the receiver, the goods by store and the
// total, shows them in a grouped table, and places the order ("app/order/index"), which opens
// the order-placed page. Openers push it with pushFrom and the hand-off texts that apply.
#include <memory>
#include <string>

#include "logic/shopping/OrderConfirmation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screenparts/RootVC.h"

namespace shopping {

class HeadTableView;

class ConfirmorderVC : public screenparts::RootVC,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ui::AlertViewDelegate {
 public:
  static constexpr double kBottomBarHeight = 50;
  static constexpr double kSectionHeaderHeight = 45;
  static constexpr double kSectionFooterHeight = 40;

  // What an opener hands over; each text is sent unchanged and is empty when it does not apply.
  struct HandOff {
    std::string cartIds = "";
    std::string orderIds = "";
    std::string goodsIds = "";
    std::string goodsNum = "";
    std::string paySn = "";
  };
  // Pushes a new confirmation for `handOff` on the opener's navigation stack (the tab bar hidden).
  static void pushFrom(ui::ViewController& from, const HandOff& handOff);

  void viewDidLoad() override;

  // Hand-off texts, each sent unchanged: "cart_ids", "order_ids", "goods_id", "goods_num", "pay_sn".
  const std::string& cartIds() const { return cartIds_; }
  void setCartIds(const std::string& v) { cartIds_ = v; }
  const std::string& orderIds() const { return orderIds_; }
  void setOrderIds(const std::string& v) { orderIds_ = v; }
  const std::string& goodsIds() const { return goodsIds_; }
  void setGoodsIds(const std::string& v) { goodsIds_ = v; }
  const std::string& goodsNum() const { return goodsNum_; }
  void setGoodsNum(const std::string& v) { goodsNum_ = v; }
  const std::string& pay_sn() const { return pay_sn_; }
  void setPay_sn(const std::string& v) { pay_sn_ = v; }

  // (Re)loads the confirmation.
  void sendRequestData();
  void receiveAddressCityNameAndPhoneNum(const sys::Notification& notification);
  // Pushes the receiving-address page (the button itself takes no touches).
  void changeAddressBtnClick(ui::Control& sender);
  // The footer's payment type: logs only.
  void paryMoneyClick();
  // Places the order.
  void subMitClick(ui::Control& sender);

  // What the last filling answer gave; the table shows exactly this.
  const OrderConfirmation& confirmation() const { return confirmation_; }
  const std::string& addressStr() const { return confirmation_.addressStr(); }
  const std::string& phoneNum() const { return confirmation_.phoneNum(); }
  const std::string& shoppingName() const { return confirmation_.shoppingName(); }
  const OrderRows& dataArray() const { return confirmation_.dataArray(); }
  const std::vector<OrderRows>& sectionStateArray() const { return confirmation_.sectionStateArray(); }
  const std::vector<OrderRows>& goodsSpecArray() const { return confirmation_.goodsSpecArray(); }

  std::shared_ptr<HeadTableView> headTabView() const { return headTabView_; }
  std::shared_ptr<ui::TableView> confirmTableView() const { return confirmTableView_; }
  // The section header built last.
  std::shared_ptr<ui::View> headView() const { return headView_.lock(); }
  std::shared_ptr<ui::Label> bootmMoney() const { return bootmMoney_.lock(); }
  std::shared_ptr<ui::Button> subMitBtn() const { return subMitBtn_.lock(); }

  // Table.
  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  double heightForHeader(ui::TableView&, int section) override;
  double heightForFooter(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

  // Payment starters that no screen starts: Alipay with a signed order string, WeChat Pay with
  // the prepay server's parameters, UnionPay with a transaction number fetched from `url`.
  void zhifubao();
  std::string generateTradeNO();
  void bizPay();
  void startNetWithURL(const std::string& url);
  // The UnionPay client's result for this screen.
  void UPPayPluginResult(const std::string& result);
  void showAlertWait();
  void showAlertMessage(const std::string& message);
  void hideAlert();
  void clickedButtonAtIndex(ui::AlertView& alertView, int index) override;
  std::shared_ptr<ui::AlertView> alertView() const { return alertView_; }

 private:
  void transactionNumberArrived(const std::string& body);
  void buildBottomBar();
  void buildTable();
  void showConfirmation(const Value& answer);
  void showPlacedOrder(const Value& answer);
  Value requestParams() const;

  std::string cartIds_, orderIds_, goodsIds_, goodsNum_, pay_sn_;
  OrderConfirmation confirmation_;
  std::shared_ptr<HeadTableView> headTabView_;
  std::shared_ptr<ui::TableView> confirmTableView_;
  std::weak_ptr<ui::View> headView_;
  std::weak_ptr<ui::Label> bootmMoney_;
  std::weak_ptr<ui::Button> subMitBtn_;
  sys::NotificationCenter::Token addressObserver_;
  std::shared_ptr<ui::AlertView> alertView_;
  std::string responseData_;
};

}  // namespace shopping
