// The confirmation's payment starters.
#include <fstream>
#include <sstream>

#include "logic/core/Config.h"
#include "logic/core/money/Money.h"
#include "logic/shopping/AlipayOrder.h"
#include "logic/shopping/DataSigner.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/UnionPayClient.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/WeChatPay.h"

namespace shopping {

namespace {

// The merchant key setting holds the key text itself or the path of a file holding it.
std::string merchantKey() {
  // An empty setting is returned as it is.
  const std::string setting = core::Config::shared().payment().alipayPrivateKey;
  // Text with a line break or a PEM header is taken as the key itself; anything else is tried as a
  // file path.
  if (setting.empty() || setting.find('\n') != std::string::npos || setting.find("-----BEGIN") != std::string::npos) {
    return setting;
  }
  std::ifstream file(setting, std::ios::binary);
  // If the path cannot be opened, the setting's own text is used as the key.
  if (!file) return setting;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool isTransactionNumber(const std::string& tn) {
  // Accepts only 1 to 64 ASCII digits: "12345" passes, while "12a" and "" fail.
  return !tn.empty() && tn.size() <= 64 && tn.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void ConfirmorderVC::zhifubao() {
  // The partner, seller and notify and show URLs come from the payment settings.
  const core::PaymentSettings settings = core::Config::shared().payment();
  Order order;
  order.setPartner(settings.alipayPartner);
  order.setSeller(settings.alipaySeller);
  order.setTradeNO(generateTradeNO());
  order.setProductName("商品标题");
  order.setProductDescription("商品描述");
  // The amount is a fixed 1001 cents, passed as Money's text form.
  order.setAmount(core::Money::fromCents(1001).text());
  order.setNotifyURL(settings.alipayNotifyUrl);
  order.setService("mobile.securitypay.pay");
  order.setPaymentType("1");
  order.setInputCharset("utf-8");
  order.setItBPay("30m");
  order.setShowUrl(settings.alipayShowUrl);

  const auto orderSpec = order.description();
  // With no order description, nothing is signed or sent.
  if (!orderSpec) return;
  // Neither the order string nor its signed form is logged.
  const auto signature = NewRSADataSigner(merchantKey())->signString(*orderSpec);
  // A failed signature ends the payment silently.
  if (!signature) return;
  // The signed string is the order text plus the quoted signature and sign_type="RSA".
  const std::string orderString = *orderSpec + "&sign=\"" + *signature + "\"&sign_type=\"RSA\"";
  // The result echoes the signed order: only its status is logged.
  svc::AlipayClient::shared().payOrder(orderString, "alisdkdemo", [](const Value& result) {
    sys::log("reslut = " + sys::memberText(result, "resultStatus"));
  });
}

std::string ConfirmorderVC::generateTradeNO() { return shopping::generateTradeNO(); }

void ConfirmorderVC::bizPay() {
  // An empty result means the jump succeeded; any other text is shown as the failure's message.
  const std::string result = WeChatRequestHandler::jumpToBizPay();
  if (result.empty()) return;
  // The alert has no delegate, so its button only closes it.
  auto alert = std::make_shared<ui::AlertView>("支付失败", result, std::weak_ptr<ui::AlertViewDelegate>(), "OK");
  alert->show();
}

void ConfirmorderVC::startNetWithURL(const std::string& url) {
  showAlertWait();
  auto client = sys::HttpClient::create();
  client->setRawResponse(true);
  // Clearing the content types keeps a text/plain body from being rejected.
  client->setAcceptableContentTypes({});  // the number comes as plain text
  client->setRequiredStatus(200);
  // The callbacks hold the controller weakly, so a finished request does nothing if the screen is
  // gone.
  std::weak_ptr<ConfirmorderVC> weakSelf = selfAs<ConfirmorderVC>();
  client->GET(
      url, Value::object(),
      [weakSelf](const Value& body) {
        if (auto self = weakSelf.lock())
          self->transactionNumberArrived(body.is_string() ? body.get<std::string>() : "");
      },
      [weakSelf](const sys::HttpError&) {
        if (auto self = weakSelf.lock()) self->showAlertMessage("网络错误");
      });
}

void ConfirmorderVC::transactionNumberArrived(const std::string& body) {
  responseData_ = body;
  hideAlert();
  // An invalid number ends the flow after the wait alert is hidden, with no message.
  if (!isTransactionNumber(responseData_)) return;
  // The controller is passed as the plugin's delegate; its result comes back through
  // UPPayPluginResult.
  svc::UnionPayClient::shared().startPay(responseData_, "UPPayDemo", "01", shared_from_this());
}

void ConfirmorderVC::UPPayPluginResult(const std::string& result) { showAlertMessage("支付结果：" + result); }

void ConfirmorderVC::showAlertWait() {
  hideAlert();
  // The wait alert has no button, so it stays until hideAlert replaces or dismisses it.
  alertView_ = std::make_shared<ui::AlertView>("正在获取TN,请稍后...", "", selfAs<ui::AlertViewDelegate>(), "");
  alertView_->show();
  auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::White);
  const ui::Rect bounds = alertView_->bounds();
  // The spinner sits 15 left of and 10 below the alert's centre.
  indicator->setCenter(ui::Point{bounds.width() / 2 - 15, bounds.height() / 2 + 10});
  alertView_->addSubview(indicator);
  indicator->startAnimating();
}

void ConfirmorderVC::showAlertMessage(const std::string& message) {
  hideAlert();
  alertView_ = std::make_shared<ui::AlertView>("提示", message, selfAs<ui::AlertViewDelegate>(), "确定");
  alertView_->show();
}

void ConfirmorderVC::hideAlert() {
  // With no alert showing, this is a no-op.
  if (!alertView_) return;
  // The member is emptied before dismissing, so anything the dismissal triggers sees no alert to
  // close again.
  auto alert = std::move(alertView_);
  alertView_.reset();
  alert->dismissWithClickedButtonIndex(0, false);
}

// The member is dropped after a button press, so a later hideAlert does not dismiss that alert
// again.
void ConfirmorderVC::clickedButtonAtIndex(ui::AlertView&, int) { alertView_.reset(); }

}  // namespace shopping
