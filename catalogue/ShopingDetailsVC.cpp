#include "catalogue/ShopingDetailsVC.h"

#include <vector>

#include "logic/core/net/Call.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/ConfirmorderVC.h"

namespace catalogue {

void ShopingDetailsVC::pushFrom(ui::ViewController& from, const std::string& goodsId) {
  auto vc = std::make_shared<ShopingDetailsVC>();
  vc->setGoods_commonid(goodsId);
  vc->setHidesBottomBarWhenPushed(true);
  // Without a navigation controller the page is created but never shown.
  if (auto nav = from.navigationController()) nav->pushViewController(vc, true);
}

namespace {

// Keeps empty pieces and always returns at least one: "a&&b" gives "a", "", "b", and "" gives one
// empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

bool isPositiveWholeNumber(const std::string& text) {
  // Accepts 1 to 18 digits with at least one that is not zero: "007" passes, while "0", "000",
  // "-1" and "" fail.
  if (text.empty() || text.size() > 18) return false;
  bool nonZero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (c != '0') nonZero = true;
  }
  return nonZero;
}

}  // namespace

LinkDecision decideLink(const std::string& url, BuyNow* buyNow) {
  // This check runs first, so a non-web address is refused even when it carries super_key.
  if (!ui::URLRequest(url).isWebAddress()) return LinkDecision::Refused;
  // super_key anywhere in the address, path or query, is enough to load it.
  if (url.find("super_key") != std::string::npos) return LinkDecision::Load;
  const std::vector<std::string> pieces = split(url, '?');
  if (pieces.size() < 2) return LinkDecision::Refused;
  const std::vector<std::string> pairs = split(pieces[1], '&');
  if (pairs.size() < 2) return LinkDecision::Refused;
  const std::vector<std::string> first = split(pairs[0], '=');
  const std::vector<std::string> second = split(pairs[1], '=');
  if (first.size() < 2 || second.size() < 2) return LinkDecision::Refused;
  if (!isPositiveWholeNumber(first[1]) || !isPositiveWholeNumber(second[1])) return LinkDecision::Refused;
  // The out-parameter is written only on this path, and a null pointer just skips the copy.
  if (buyNow) *buyNow = BuyNow{first[1], second[1]};
  return LinkDecision::BuyNow;
}

void ShopingDetailsVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("商品详情");
  const ui::Rect screen = ui::Screen::mainBounds();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());

  auto web = std::make_shared<ui::WebView>(ui::Rect(0, 0, screen.width(), screen.height()));
  web->setOutletName("goodsDetails");
  // An aliasing shared_ptr: it shares ownership of the page and points at its delegate base.
  web->setDelegate(std::shared_ptr<ui::WebViewDelegate>(shared_from_this(), this));
  root->addSubview(web);
  goodsDetails_ = web;

  // The back control while the navigation bar is hidden.
  auto back = std::make_shared<ui::Button>(ui::Rect(10, 27, 20, 20), ui::ButtonType::Custom);
  back->setOutletName("backButton");
  back->setBackgroundImage(ui::Image::named("返回"));
  // The tap goes to this class's leftNavBtnClick, so web history is stepped back before the page
  // is left.
  screenparts::onTap(*back, selfAs<ShopingDetailsVC>(), "leftNavBtnClick:", &ShopingDetailsVC::leftNavBtnClick);
  root->addSubview(back);

  auto self = selfAs<ShopingDetailsVC>();
  core::Call(self, "app/goods/detail_url", Value{{"goods_id", goods_commonid_}})
      .noNetworkText("服务器无响应，请稍后再试")
      .test(core::SuccessTest::None)
      .hackerRule(false)
      .onSuccess(self, &ShopingDetailsVC::handleAnswer)
      .onFailure([this](const core::CallFailure& failure) {
        // The pre-check has shown its own toast and the page stays.
        if (failure.kind == core::CallFailure::Kind::NoNetwork) return;
        screenparts::showToast("服务器无响应，请稍后再试");
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
      })
      .send();
}

void ShopingDetailsVC::handleAnswer(const Value& answer) {
  // A "Hacker" message opens sign-in and keeps the page without loading anything.
  if (sys::member(answer, "msg") == "Hacker") {
    core::presentSignIn(shared_from_this());
    return;
  }
  const Value& address = sys::member(sys::member(answer, "data"), "goods_detail_url");
  // A code-1 answer without a usable address is a failure like any other.
  if (core::passesSuccessTest(answer, core::SuccessTest::Text) && address.is_string() &&
      !address.get<std::string>().empty()) {
    goods_detail_url_ = "http://" + address.get<std::string>();
    loadWebView();
    return;
  }
  // Any other answer shows its msg and pops the page.
  screenparts::showToast(sys::memberText(answer, "msg"));
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ShopingDetailsVC::viewWillAppear(bool animated) {
  RootVC::viewWillAppear(animated);
  // The bar is hidden without animation on appearing and shown again on leaving, so other screens
  // keep it. The button at (10, 27) is the way back meanwhile.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void ShopingDetailsVC::viewWillDisappear(bool animated) {
  RootVC::viewWillDisappear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void ShopingDetailsVC::leftNavBtnClick(ui::Button& sender) {
  auto web = goodsDetails();
  // While the web view has history, one step back is taken. Only on its first page does the base's
  // back action run.
  if (web && web->canGoBack()) {
    web->goBack();
    return;
  }
  RootVC::leftNavBtnClick(sender);
}

void ShopingDetailsVC::loadWebView() {
  auto web = goodsDetails();
  if (!web) return;
  web->scrollView()->setBounces(false);
  web->setScalesPageToFit(false);
  web->loadRequest(ui::URLRequest(goods_detail_url_));
}

bool ShopingDetailsVC::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                  ui::WebViewNavigationType) {
  BuyNow buyNow;
  // Refused and BuyNow both return false, so the web view never loads those links. Only Load is
  // followed.
  switch (decideLink(request.relativeString(), &buyNow)) {
    case LinkDecision::Load: return true;
    case LinkDecision::Refused: sys::log("link refused: " + request.relativeString()); return false;
    case LinkDecision::BuyNow: break;
  }
  // The buy-now id and quantity are passed on as text, unchanged from the link.
  shopping::ConfirmorderVC::pushFrom(*this, {.goodsIds = buyNow.goodsIds, .goodsNum = buyNow.goodsNum});
  return false;
}

void ShopingDetailsVC::webViewDidStartLoad(ui::WebView&) { sys::log("webViewDidStartLoad"); }

void ShopingDetailsVC::webViewDidFinishLoad(ui::WebView&) { sys::log("webViewDidFinishLoad"); }

void ShopingDetailsVC::didFailLoadWithError(ui::WebView&, const std::string& error) {
  sys::log("didFailLoadWithError:" + error);
}

}  // namespace catalogue
