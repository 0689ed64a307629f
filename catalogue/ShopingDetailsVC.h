#pragma once
// The goods detail page: asks the back end for the page's address, shows it in a web view and
// turns every navigation without "super_key" into a buy-now (the order confirmation).
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/WebView.h"
#include "screenparts/RootVC.h"

namespace catalogue {

// The goods id and quantity a buy-now link carries.
struct BuyNow {
  std::string goodsIds;
  std::string goodsNum;
  bool operator==(const BuyNow&) const = default;
};

// What a navigation to `url` does.
enum class LinkDecision {
  Load,     // carries "super_key": loaded as a page
  BuyNow,   // a readable buy-now link: not loaded, opens the order confirmation
  Refused,  // not loaded, nothing happens (not http(s), or not readable as a buy-now link)
};

// The link rule. The goods id and quantity are the values of the first two "&"-separated pairs
// after the first "?", taken unchanged; both must be positive whole numbers.
LinkDecision decideLink(const std::string& url, BuyNow* buyNow = nullptr);

class ShopingDetailsVC : public screenparts::RootVC, public ui::WebViewDelegate {
 public:
  const std::string& goods_commonid() const { return goods_commonid_; }
  void setGoods_commonid(const std::string& v) { goods_commonid_ = v; }

  // Opens the detail page of `goodsId` on `from`'s navigation stack, the tab bar hidden: the one
  // road to this page from any screen.
  static void pushFrom(ui::ViewController& from, const std::string& goodsId);
  const std::string& goods_detail_url() const { return goods_detail_url_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void leftNavBtnClick(ui::Button& sender) override;

  void loadWebView();

  std::shared_ptr<ui::WebView> goodsDetails() const { return goodsDetails_.lock(); }

  // Web-view delegate: the link rule for every navigation; the rest only log.
  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType type) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const std::string& error) override;

 private:
  void handleAnswer(const Value& answer);

  std::weak_ptr<ui::WebView> goodsDetails_;
  std::string goods_commonid_;
  std::string goods_detail_url_;
};

}  // namespace catalogue
