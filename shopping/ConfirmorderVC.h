#pragma once
// The order confirmation. For now it receives the five hand-off texts and shows them.
#include <memory>
#include <string>

#include "core/ui/RootVC.h"
#include "platform/ui/Label.h"

namespace shopping {

class ConfirmorderVC : public core::RootVC {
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

 private:
  std::string cartIds_, orderIds_, goodsIds_, goodsNum_, pay_sn_;
};

}  // namespace shopping
