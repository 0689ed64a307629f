/*
 * Shows a web page from the configured web host in a full-screen web view and logs its load
 * events. viewDidLoad builds the view, keeps it only weakly and builds the address before
 * loadWebView uses both. The delegate lets a navigation through by its scheme alone. The back
 * button walks back through the page's history before falling back to the base screen's behaviour.
 */
#include "account/AboutUsVC.h"

#include "logic/core/Config.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace account {

void AboutUsVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("关于我们");
  const ui::Rect screen = ui::Screen::mainBounds();
  auto web = std::make_shared<ui::WebView>(ui::Rect{0, 0, screen.width(), screen.height()});
  web->setOutletName("aboutWebView");
  web->setDelegate(selfAs<ui::WebViewDelegate>());
  view()->addSubview(web);
  aboutWebView_ = web;
  webUrlStr_ = "http://" + core::Config::shared().webHost() + "/public/mypage.html";
  loadWebView();
}

void AboutUsVC::loadWebView() {
  auto web = aboutWebView();
  if (!web) return;
  if (auto scroll = web->scrollView()) scroll->setBounces(false);
  web->setScalesPageToFit(false);
  web->loadRequest(ui::URLRequest(webUrlStr_));
}

bool AboutUsVC::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request, ui::WebViewNavigationType) {
  sys::log(request.relativeString());
  const std::string scheme = request.scheme();
  // Returning false cancels the navigation, so a link with any other scheme is not loaded.
  return scheme == "http" || scheme == "https";
}

void AboutUsVC::webViewDidStartLoad(ui::WebView&) { sys::log("webViewDidStartLoad"); }

void AboutUsVC::webViewDidFinishLoad(ui::WebView&) { sys::log("webViewDidFinishLoad"); }

void AboutUsVC::didFailLoadWithError(ui::WebView&, const std::string& error) {
  sys::log("didFailLoadWithError: " + error);
}

void AboutUsVC::leftNavBtnClick(ui::Button& sender) {
  auto web = aboutWebView();
  if (web && web->canGoBack()) {
    web->goBack();
    return;
  }
  RootVC::leftNavBtnClick(sender);
}

}  // namespace account
