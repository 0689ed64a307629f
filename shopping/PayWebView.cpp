/*
 * Builds the "app/pay" call and the payment page. payPageCall hands a web address from the answer
 * to the opener's callback, and pushPayPage puts a PayWebView carrying that address on the
 * opener's stack. The view loads the address once, then every later navigation passes
 * shouldStartLoadWithRequest. That check closes the stack to its root on the return address,
 * allows the blank page only while HTML text is set, and otherwise allows only web addresses.
 * Addresses go through addressForLog before they are logged.
 */
#include "shopping/PayWebView.h"

#include "logic/core/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/Toast.h"

namespace shopping {

namespace {

// Where an HTML text is shown.
constexpr const char* kPayBlankPage = "about:blank";

}  // namespace

bool isPayWebAddress(const std::string& url) { return ui::URLRequest(url).isWebAddress(); }

core::Call payPageCall(const std::shared_ptr<ui::ViewController>& opener, const std::string& paySn,
                       std::function<void(const std::string& url)> open) {
  core::Call call(opener, "app/pay", Value{{"t", "3"}, {"pay_sn", paySn}});
  call.onSuccess([open = std::move(open)](const Value& answer) {
        const std::string url = sys::memberText(sys::member(answer, "data"), "url");
        // Only web addresses are loaded; anything else the back end sends is refused.
        if (!isPayWebAddress(url)) {
          screenparts::showToast(kBadPayAddressText);
          return;
        }
        open(url);
      })
      // The message shows first, "Hacker!" included; then the rule applies.
      .hackerRule(false)
      .onRefused([opener](const Value& answer) {
        core::toastMsg(answer);
        if (sys::member(answer, "msg") == "Hacker!") core::applyHackerRule(opener);
      });
  return call;
}

void pushPayPage(ui::ViewController& opener, const std::string& url) {
  auto nav = opener.navigationController();
  // Without a navigation controller the address is dropped and no page appears.
  if (!nav) return;
  auto pay = std::make_shared<PayWebView>();
  pay->setUrlStr(url);
  nav->pushViewController(pay, true);
}

std::string paymentReturnAddress(const std::string& webHost) {
  return "http://" + webHost + "/index.php/app/Return/success";
}

bool isPaymentReturnAddress(const std::string& url, const std::string& webHost) {
  // An exact text comparison: an https form, a query or a trailing slash does not match, so such a
  // page is not treated as the return page.
  return url == paymentReturnAddress(webHost);
}

std::string addressForLog(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  const size_t schemeEnd = out.find("://");
  if (schemeEnd == std::string::npos) return out;
  const size_t hostStart = schemeEnd + 3;
  const size_t hostEnd = std::min(out.find('/', hostStart), out.size());
  // Only an '@' between the host start and the first '/' after it counts as user info; the range
  // check drops any other match.
  const size_t at = out.rfind('@', hostEnd - 1);
  if (at != std::string::npos && at >= hostStart && at < hostEnd) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

void PayWebView::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("支付");
  const ui::Rect screen = ui::Screen::mainBounds();
  auto web = std::make_shared<ui::WebView>(ui::Rect(0, 0, screen.width(), screen.height()));
  web->setOutletName("payWebView");
  // The aliasing constructor makes the delegate pointer share the controller's ownership while
  // pointing at its WebViewDelegate part.
  web->setDelegate(std::shared_ptr<ui::WebViewDelegate>(shared_from_this(), this));
  view()->addSubview(web);
  payWebView_ = web;
  // The page loads only here, so urlStr or htmlStr must be set before the view loads; a later
  // setUrlStr loads nothing.
  loadPage();
}

void PayWebView::loadPage() {
  auto web = payWebView();
  if (!web) return;
  web->scrollView()->setBounces(false);
  web->setScalesPageToFit(false);
  // Texts shorter than six characters count as absent, and an address takes precedence over HTML
  // text.
  if (sys::textLength(urlStr_) >= 6) {
    if (isPayWebAddress(urlStr_)) {
      web->loadRequest(ui::URLRequest(urlStr_));
    } else {
      sys::log("payment page not loaded: not a web address");
    }
  } else if (sys::textLength(htmlStr_) >= 6) {
    web->loadHTMLString(htmlStr_, "");
  }
}

void PayWebView::leftNavBtnClick(ui::Button&) {
  auto web = payWebView();
  if (web && web->canGoBack()) {
    web->goBack();
    return;
  }
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void PayWebView::leftNavClick(ui::Control&) {
  auto web = payWebView();
  if (web && web->canGoBack()) {
    web->goBack();
    return;
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool PayWebView::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request, ui::WebViewNavigationType) {
  const std::string& url = request.relativeString();
  sys::log("request.URL.relativeString:" + addressForLog(url));
  // The return page itself is never loaded: reaching it pops to the root and cancels that load.
  if (isPaymentReturnAddress(url, core::Config::shared().webHost())) {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
    return false;
  }
  // The blank page passes only while HTML text is set; any other address must be a web address, so
  // other schemes are refused.
  if (url == kPayBlankPage) return !htmlStr_.empty();
  return isPayWebAddress(url);
}

void PayWebView::webViewDidStartLoad(ui::WebView&) { sys::log("webViewDidStartLoad"); }

void PayWebView::webViewDidFinishLoad(ui::WebView&) { sys::log("webViewDidFinishLoad"); }

void PayWebView::didFailLoadWithError(ui::WebView&, const std::string&) { sys::log("didFailLoadWithError"); }

}  // namespace shopping
