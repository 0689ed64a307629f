#pragma once
// An order as the Alipay payment client reads it: up to fourteen pairs key="value" joined by "&",
// in a fixed order, each present only when its property was set.
#include <optional>
#include <string>

namespace shopping {

class Order {
 public:
  // The pairs of the set properties. None when a value holds a double quote: it would end its
  // pair early and could add pairs to the signed text.
  std::optional<std::string> description() const;

#define SHOP_ORDER_PROPERTY(name, setter)                            \
  const std::optional<std::string>& name() const { return name##_; } \
  void setter(const std::string& v) { name##_ = v; }
  SHOP_ORDER_PROPERTY(partner, setPartner)
  SHOP_ORDER_PROPERTY(seller, setSeller)
  SHOP_ORDER_PROPERTY(tradeNO, setTradeNO)
  SHOP_ORDER_PROPERTY(productName, setProductName)
  SHOP_ORDER_PROPERTY(productDescription, setProductDescription)
  SHOP_ORDER_PROPERTY(amount, setAmount)
  SHOP_ORDER_PROPERTY(notifyURL, setNotifyURL)
  SHOP_ORDER_PROPERTY(service, setService)
  SHOP_ORDER_PROPERTY(paymentType, setPaymentType)
  SHOP_ORDER_PROPERTY(inputCharset, setInputCharset)
  SHOP_ORDER_PROPERTY(itBPay, setItBPay)
  SHOP_ORDER_PROPERTY(showUrl, setShowUrl)
  SHOP_ORDER_PROPERTY(rsaDate, setRsaDate)
  SHOP_ORDER_PROPERTY(appID, setAppID)
#undef SHOP_ORDER_PROPERTY

 private:
  std::optional<std::string> partner_, seller_, tradeNO_, productName_, productDescription_, amount_, notifyURL_,
      service_, paymentType_, inputCharset_, itBPay_, showUrl_, rsaDate_, appID_;
};

// A new 15-character trade number from 0-9 and A-Z, drawn from the cryptographic random source.
std::string generateTradeNO();

}  // namespace shopping
