#pragma once
// The order confirmation. For now it receives the five hand-off texts and shows them.
#include <memory>
#include <string>

#include "core/ui/RootVC.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Label.h"

namespace shopping {

class ConfirmorderVC : public core::RootVC, public ui::AlertViewDelegate {
 public:
  void viewDidLoad() override;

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
  std::shared_ptr<ui::AlertView> alertView_;
  std::string responseData_;
  std::string cartIds_, orderIds_, goodsIds_, goodsNum_, pay_sn_;
};

}  // namespace shopping
