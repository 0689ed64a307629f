#pragma once
// The payment page: loads the back end's payment web page (openers set urlStr and push it) and
// closes back to the root of the stack when the page navigates to the product web site's return
// page. Only http(s) addresses are loaded.
#include <functional>
#include <memory>
#include <string>

#include "logic/core/net/Call.h"
#include "platform/foundation/Value.h"
#include "platform/ui/WebView.h"
#include "screenparts/RootVC.h"

namespace shopping {

// "http://" + web host + "/index.php/app/Return/success".
std::string paymentReturnAddress(const std::string& webHost);
// Whether the address is the return address, compared as whole texts.
bool isPaymentReturnAddress(const std::string& url, const std::string& webHost);
// Whether the payment page loads the address: an http or https address.
bool isPayWebAddress(const std::string& url);
// The address as it may be logged: scheme, host and path; no user, query or fragment.
std::string addressForLog(const std::string& url);

// Shown instead of opening the payment page when "app/pay" answers an unusable address.
inline constexpr const char* kBadPayAddressText = "支付地址无效，请稍后重试";

// The openers' "app/pay" call ("t" "3" and the pay serial number), not yet sent. A web address
// in "data"."url" goes to `open` while the opener lives; any other address shows
// kBadPayAddressText. A refused answer shows its message first, "Hacker!" included; a "Hacker!"
// answer then clears the sign-in and presents the login screen from the opener. The caller adds
// what a transport failure does and sends it.
core::Call payPageCall(const std::shared_ptr<ui::ViewController>& opener, const std::string& paySn,
                       std::function<void(const std::string& url)> open);
// Pushes a payment page for the address on the opener's stack.
void pushPayPage(ui::ViewController& opener, const std::string& url);

class PayWebView : public screenparts::RootVC, public ui::WebViewDelegate {
 public:
  void viewDidLoad() override;
  // Back through the web history first, then to the root of the stack.
  void leftNavBtnClick(ui::Button& sender) override;
  // Back one web page, else one screen. Nothing attaches it.
  void leftNavClick(ui::Control& sender);

  const std::string& urlStr() const { return urlStr_; }
  void setUrlStr(const std::string& v) { urlStr_ = v; }
  // An HTML text to show instead (nothing sets it).
  const std::string& htmlStr() const { return htmlStr_; }
  void setHtmlStr(const std::string& v) { htmlStr_ = v; }

  std::shared_ptr<ui::WebView> payWebView() const { return payWebView_.lock(); }

  // The return-page rule, asked before every load.
  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType type) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const std::string& error) override;

 private:
  void loadPage();

  std::weak_ptr<ui::WebView> payWebView_;
  std::string urlStr_;
  std::string htmlStr_;
};

}  // namespace shopping
