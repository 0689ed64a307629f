#pragma once
// The about page: the product web site's "/public/mypage.html" in a web view. Its back button
// walks back through the page's own history first. Only http(s) addresses are loaded.
#include <memory>
#include <string>

#include "platform/ui/WebView.h"
#include "screenparts/RootVC.h"

namespace account {

class AboutUsVC : public screenparts::RootVC, public ui::WebViewDelegate {
 public:
  void viewDidLoad() override;
  void loadWebView();
  void leftNavBtnClick(ui::Button& sender) override;

  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType type) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const std::string& error) override;

  std::shared_ptr<ui::WebView> aboutWebView() const { return aboutWebView_.lock(); }
  const std::string& webUrlStr() const { return webUrlStr_; }

 private:
  std::weak_ptr<ui::WebView> aboutWebView_;
  std::string webUrlStr_;
};

}  // namespace account
