#pragma once
// The web view: loads a request or an HTML text, asks its delegate before every navigation
// (the first load included), keeps a back/forward history, and shows pages as their title,
// text and links. Pages over http(s) are fetched with the HTTP client and parsed with libxml2's
// HTML parser. "tel:" addresses open the platform's call prompt instead of loading.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace sys {
class HttpClient;
}

namespace ui {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
std::string navigationTypeText(WebViewNavigationType t);

struct URLRequest {
  std::string url;
  URLRequest() = default;
  URLRequest(std::string u) : url(std::move(u)) {}  // NOLINT: a request is made from its address
  URLRequest(const char* u) : url(u) {}             // NOLINT
  // The address as given.
  const std::string& relativeString() const { return url; }
  const std::string& absoluteString() const { return url; }
  // "http", "tel", ... in lower case; "" when there is none.
  std::string scheme() const;
  // An http or https address with a host (sys::isWebAddress).
  bool isWebAddress() const;
  bool operator==(const URLRequest& o) const { return url == o.url; }
};

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const std::string& /*error*/) {}
};

struct WebLink {
  std::string text;
  std::string href;  // resolved against the page's address
};

// What a page shows, parsed from its HTML.
struct WebPage {
  std::string title;
  std::string text;  // the body's text, blanks collapsed
  std::vector<WebLink> links;
};
// Parses HTML (libxml2, lenient); links are resolved against `baseURL` (or the page's <base>).
WebPage parseHTML(const std::string& html, const std::string& baseURL);
// An address resolved against a base ("" when it cannot be).
std::string resolveURL(const std::string& href, const std::string& base);

class WebView : public View {
 public:
  WebView();
  explicit WebView(const Rect& frame);
  ~WebView() override;

  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<WebViewDelegate>& d) { delegate_ = d; }

  // The page's scroll view (the web view's first subview).
  std::shared_ptr<ScrollView> scrollView() const { return scrollView_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool s) { scalesPageToFit_ = s; }

  // Navigations of type Other. Each asks the delegate first.
  void loadRequest(const URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void reload();
  void stopLoading();
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ >= 0 && index_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();

  // The current request (the last one allowed), and what the view shows.
  const URLRequest& request() const { return request_; }
  bool isLoading() const { return loading_; }
  const WebPage& page() const { return page_; }
  const std::string& lastError() const { return lastError_; }
  // Addresses in the history, oldest first.
  std::vector<std::string> historyURLs() const;

  // Every navigation the view was asked for, with the delegate's answer (tests read them).
  struct Decision {
    std::string url;
    WebViewNavigationType type;
    bool allowed;
  };
  const std::vector<Decision>& decisions() const { return decisions_; }

  // A navigation as a page would start it (a link, a form, a redirect): asks the delegate,
  // then loads. Answers whether it was allowed.
  bool navigate(const std::string& url, WebViewNavigationType type);

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 protected:
  // A page still loading when the view leaves its window stops loading, and loads again when
  // the view is back.
  void didMoveToWindow() override;

 private:
  struct Entry {
    std::string url;
    std::string html;  // for HTML loaded as a text
    bool isHTML = false;
  };
  bool ask(const std::string& url, WebViewNavigationType type);
  void start(const Entry& entry);
  void finish(uint64_t generation, const std::string& html, const std::string& pageURL);
  void fail(uint64_t generation, const std::string& error);
  void cancelTransfer();

  std::weak_ptr<WebViewDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollView_;
  bool scalesPageToFit_ = false;
  URLRequest request_;
  bool loading_ = false;
  WebPage page_;
  std::string lastError_;
  std::vector<Entry> history_;
  int index_ = -1;
  uint64_t generation_ = 0;
  std::shared_ptr<sys::HttpClient> client_;  // the page's download in flight
  bool resumeInWindow_ = false;              // stopped on leaving the window while loading
  std::vector<Decision> decisions_;
};

namespace test {

// A navigation the page starts (link, form, redirect) to `url` with the type.
bool webNavigate(WebView& webView, const std::string& url,
                 WebViewNavigationType type = WebViewNavigationType::LinkClicked);
bool webNavigate(const std::shared_ptr<WebView>& webView, const std::string& url,
                 WebViewNavigationType type = WebViewNavigationType::LinkClicked);
// Taps the page's link by index (0-based) or by its text (exact, then contained).
bool tapLink(WebView& webView, size_t index);
bool tapLink(WebView& webView, const std::string& text);

}  // namespace test

}  // namespace ui
