/*
 * Loads pages into a WebView and reduces their HTML to a title, collapsed body text and links.
 * Each navigation first goes through ask, which records the delegate's answer. It then updates the
 * back/forward history (history_ and index_) and calls start. start bumps generation_ and either
 * posts a finish for HTML text and about: addresses, fetches http(s) pages with the HTTP client,
 * or posts a failure for any other scheme. finish and fail drop results whose generation no longer
 * matches, so only the latest start reaches the page and the delegate. The test helpers drive
 * navigations the way a page would.
 */
#include "platform/ui/WebView.h"

#include <libxml/HTMLparser.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Outline.h"

namespace ui {

namespace {

// The outline shows at most this prefix of the page text, with an ellipsis added when the text was
// cut.
constexpr size_t kOutlineTextLength = 80;

// Only these ASCII blanks count; vertical tabs and non-breaking spaces stay as text.
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Appends text with runs of blanks collapsed to one space.
void appendCollapsed(std::string& out, const char* text) {
  // A blank becomes one space only when out is non-empty and does not already end in a space.
  // Leading blanks are dropped, and "a \n\t b" becomes "a b". The check reads out's end, so
  // collapsing also spans separate calls.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (isSpace(*p)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(*p);
    }
  }
}

// Strips only plain spaces, which is enough because text reaching here has already had its other
// blanks turned into spaces.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

bool nameIs(xmlNode* n, const char* name) {
  // Case-insensitive, so <A> and <TITLE> match; nodes without a name never match.
  return n->name && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string attribute(xmlNode* n, const char* name) {
  // An absent attribute and an empty one both give "". libxml2's copy is freed after being copied
  // into the string.
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// Carries the page being built and the base address, which <base> elements may change during walk.
struct Walker {
  WebPage page;
  std::string base;

  // Walks n and its following siblings. script, style, title and head subtrees add nothing. Block
  // elements put a space before and after their text, so "<p>a</p><p>b</p>" gives "a b" rather
  // than "ab".
  void collectText(xmlNode* n, std::string& out) {
    for (xmlNode* c = n; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        if (c->content) appendCollapsed(out, reinterpret_cast<const char*>(c->content));
      } else if (c->type == XML_ELEMENT_NODE) {
        if (nameIs(c, "script") || nameIs(c, "style") || nameIs(c, "title") || nameIs(c, "head")) continue;
        bool block = nameIs(c, "br") || nameIs(c, "p") || nameIs(c, "div") || nameIs(c, "li") || nameIs(c, "tr") ||
                     nameIs(c, "h1") || nameIs(c, "h2") || nameIs(c, "h3") || nameIs(c, "td");
        if (block && !out.empty() && out.back() != ' ') out += ' ';
        collectText(c->children, out);
        if (block && !out.empty() && out.back() != ' ') out += ' ';
      }
    }
  }

  // Visits elements in document order and collects the title, the base and the links; the body
  // text is gathered separately by collectText.
  void walk(xmlNode* n) {
    for (xmlNode* c = n; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (nameIs(c, "script") || nameIs(c, "style")) continue;
      // Only the first title counts: its direct children's text is collapsed, trimmed and kept,
      // and its subtree is not walked further. A later title element falls through and is walked
      // like any other element.
      if (nameIs(c, "title") && page.title.empty()) {
        std::string t;
        for (xmlNode* k = c->children; k; k = k->next)
          if (k->content) appendCollapsed(t, reinterpret_cast<const char*>(k->content));
        page.title = trimmed(t);
        continue;
      }
      if (nameIs(c, "base")) {
        std::string href = attribute(c, "href");
        if (!href.empty()) {
          // A <base> href is resolved against the current base; when resolution gives "", the old
          // base stays.
          std::string resolved = resolveURL(href, base);
          if (!resolved.empty()) base = resolved;
        }
      }
      if (nameIs(c, "a")) {
        std::string href = attribute(c, "href");
        if (!href.empty()) {
          std::string text;
          collectText(c->children, text);
          // The href is stored as written; parseHTML resolves it later against the final base, so
          // a <base> that comes after the link still applies. The walk continues into the anchor's
          // children, so nested anchors are recorded too.
          page.links.push_back({trimmed(text), href});
        }
      }
      walk(c->children);
    }
  }
};

std::string lowerScheme(const std::string& url) {
  // The scheme is the text before the first colon, and only when it is non-empty and made of
  // letters, digits, '+', '-' or '.'. "TEL:123" gives "tel", while "/a:b" and ":x" give "".
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  std::string s = url.substr(0, colon);
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return "";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

std::string navigationTypeText(WebViewNavigationType t) {
  switch (t) {
    case WebViewNavigationType::LinkClicked: return "linkClicked";
    case WebViewNavigationType::FormSubmitted: return "formSubmitted";
    case WebViewNavigationType::BackForward: return "backForward";
    case WebViewNavigationType::Reload: return "reload";
    case WebViewNavigationType::FormResubmitted: return "formResubmitted";
    case WebViewNavigationType::Other: return "other";
  }
  // Reached only for a value outside the enum.
  return "";
}

std::string URLRequest::scheme() const { return lowerScheme(url); }

bool URLRequest::isWebAddress() const { return sys::isWebAddress(url); }

std::string resolveURL(const std::string& href, const std::string& base) {
  if (base.empty()) return href;
  xmlChar* r =
      xmlBuildURI(reinterpret_cast<const xmlChar*>(href.c_str()), reinterpret_cast<const xmlChar*>(base.c_str()));
  if (!r) return "";
  std::string s(reinterpret_cast<const char*>(r));
  xmlFree(r);
  return s;
}

WebPage parseHTML(const std::string& html, const std::string& baseURL) {
  Walker w;
  w.base = baseURL;
  // Empty HTML gives an empty page without calling the parser.
  if (html.empty()) return w.page;
  // Lenient parsing as UTF-8, with errors and warnings silenced and network access off.
  htmlDocPtr doc =
      htmlReadMemory(html.data(), static_cast<int>(html.size()), baseURL.empty() ? nullptr : baseURL.c_str(), "UTF-8",
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return w.page;
  xmlNode* root = xmlDocGetRootElement(doc);
  w.walk(root);
  std::string text;
  // The text starts at the root element, so only head, title, script and style are left out.
  w.collectText(root, text);
  w.page.text = trimmed(text);
  for (auto& link : w.page.links) {
    // A link that fails to resolve keeps its raw href.
    std::string resolved = resolveURL(link.href, w.base);
    if (!resolved.empty()) link.href = resolved;
  }
  // The document is freed only after every string has been copied out of it.
  xmlFreeDoc(doc);
  return w.page;
}

// ---- WebView

WebView::WebView() : WebView(Rect{}) {}

WebView::WebView(const Rect& frame) : View(frame) {
  // The scroll view spans the bounds and is the first subview; outlineChildren skips it when
  // listing views placed on top.
  scrollView_ = std::make_shared<ScrollView>(bounds());
  addSubview(scrollView_);
  setBackgroundColor(Color::white());
}

WebView::~WebView() { cancelTransfer(); }

// Cancels the download in flight, then drops the client. Does nothing when no download is running.
void WebView::cancelTransfer() {
  if (client_) client_->cancel();
  client_.reset();
}

void WebView::didMoveToWindow() {
  // On leaving the window, a running load is stopped and marked to resume if there is a history
  // entry. This must come after stopLoading, which clears resumeInWindow_.
  if (!window()) {
    if (!loading_) return;
    stopLoading();
    resumeInWindow_ = index_ >= 0;
  } else if (resumeInWindow_) {
    resumeInWindow_ = false;
    // Back in a window, the current entry restarts directly, without asking the delegate again.
    start(history_[static_cast<size_t>(index_)]);
  }
}

std::vector<std::string> WebView::historyURLs() const {
  std::vector<std::string> out;
  for (auto& e : history_) out.push_back(e.url);
  return out;
}

bool WebView::ask(const std::string& url, WebViewNavigationType type) {
  // Keeps the view alive while the delegate runs, in case the delegate drops its last reference.
  // Every decision is recorded, refused ones included; with no delegate, the navigation is
  // allowed.
  auto keep = shared_from_this();
  bool allowed = true;
  if (auto d = delegate()) allowed = d->shouldStartLoadWithRequest(*this, URLRequest(url), type);
  decisions_.push_back({url, type, allowed});
  return allowed;
}

void WebView::loadRequest(const URLRequest& request) { navigate(request.url, WebViewNavigationType::Other); }

bool WebView::navigate(const std::string& url, WebViewNavigationType type) {
  auto keep = shared_from_this();
  if (!ask(url, type)) return false;
  std::string scheme = lowerScheme(url);
  // tel and telprompt addresses go to the application, and history, request and page stay
  // untouched; the call still counts as allowed.
  if (scheme == "tel" || scheme == "telprompt") {
    // The platform offers to call; the page stays as it is.
    Application::shared().openURL(url);
    return true;
  }
  // A reload or form resubmission of the current address restarts the current entry in place
  // rather than adding a new one.
  if (type == WebViewNavigationType::Reload || type == WebViewNavigationType::FormResubmitted) {
    if (index_ >= 0 && history_[index_].url == url) {
      start(history_[index_]);
      return true;
    }
  }
  Entry e{url, "", false};
  // Forward history is dropped before appending. For example, with [A,B,C] at index 0, navigating
  // to D gives [A,D] at index 1; with an empty history (index -1), the resize clears nothing and D
  // becomes entry 0.
  history_.resize(static_cast<size_t>(index_ + 1));
  history_.push_back(e);
  index_ = static_cast<int>(history_.size()) - 1;
  start(e);
  return true;
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  auto keep = shared_from_this();
  // An empty base becomes "about:blank" for both the delegate and the history. The HTML is kept in
  // the entry, so back, forward and reload replay it without fetching.
  std::string url = baseURL.empty() ? "about:blank" : baseURL;
  if (!ask(url, WebViewNavigationType::Other)) return;
  Entry e{url, html, true};
  history_.resize(static_cast<size_t>(index_ + 1));
  history_.push_back(e);
  index_ = static_cast<int>(history_.size()) - 1;
  start(e);
}

void WebView::reload() {
  // Does nothing with an empty history; otherwise asks with Reload and restarts the current entry
  // without touching the history.
  if (index_ < 0) return;
  Entry e = history_[index_];
  if (!ask(e.url, WebViewNavigationType::Reload)) return;
  start(e);
}

void WebView::stopLoading() {
  // Bumping the generation makes finish and fail ignore callbacks already posted or still pending.
  // The delegate is not told, and the previous page stays shown.
  ++generation_;
  loading_ = false;
  resumeInWindow_ = false;
  cancelTransfer();
}

void WebView::goBack() {
  if (!canGoBack()) return;
  // The index moves only after the delegate allows the step, so a refusal leaves history and
  // position as they were; goForward works the same way.
  Entry e = history_[index_ - 1];
  if (!ask(e.url, WebViewNavigationType::BackForward)) return;
  --index_;
  start(e);
}

void WebView::goForward() {
  if (!canGoForward()) return;
  Entry e = history_[index_ + 1];
  if (!ask(e.url, WebViewNavigationType::BackForward)) return;
  ++index_;
  start(e);
}

void WebView::start(const Entry& entry) {
  cancelTransfer();  // a new page replaces one still loading
  resumeInWindow_ = false;
  // Each callback captures this generation, so a later start or stopLoading turns it stale. The
  // delegate hears webViewDidStartLoad before any result.
  uint64_t generation = ++generation_;
  loading_ = true;
  request_ = URLRequest(entry.url);
  lastError_.clear();
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
  // The callbacks hold a weak pointer, so a view destroyed before the result arrives is skipped.
  std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
  std::string url = entry.url;
  if (entry.isHTML) {
    std::string html = entry.html;
    // HTML text is posted to the main run loop rather than finished inline, so even a text load
    // reports its finish after start returns.
    sys::RunLoop::main().post([weak, generation, html, url] {
      if (auto self = weak.lock()) self->finish(generation, html, url);
    });
    return;
  }
  std::string scheme = lowerScheme(url);
  if (scheme == "http" || scheme == "https") {
    client_ = sys::HttpClient::create();
    // A raw response delivers the body as a string; a non-string answer is treated as an empty
    // page.
    client_->setRawResponse(true);
    client_->setAcceptableContentTypes({});  // any page type
    client_->GET(
        url, Value(),
        [weak, generation, url](const Value& answer) {
          if (auto self = weak.lock())
            self->finish(generation, answer.is_string() ? answer.get<std::string>() : "", url);
        },
        [weak, generation](const sys::HttpError& error) {
          if (auto self = weak.lock()) self->fail(generation, error.text);
        });
    return;
  }
  if (scheme == "about") {
    // about: addresses show an empty page.
    sys::RunLoop::main().post([weak, generation, url] {
      if (auto self = weak.lock()) self->finish(generation, "", url);
    });
    return;
  }
  // Any other scheme, or an address without one, fails asynchronously with this message.
  sys::RunLoop::main().post([weak, generation, url] {
    if (auto self = weak.lock()) self->fail(generation, "unsupported URL: " + url);
  });
}

void WebView::finish(uint64_t generation, const std::string& html, const std::string& pageURL) {
  // Results from a superseded or stopped load are dropped here.
  if (generation != generation_) return;
  auto keep = shared_from_this();
  client_.reset();
  // Links resolve against the loaded address, and the scroll position returns to the top for the
  // new page.
  page_ = parseHTML(html, pageURL);
  loading_ = false;
  scrollView_->setContentOffset({0, 0});
  if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(uint64_t generation, const std::string& error) {
  // A failure leaves the previous page_ in place and records the error for lastError and the
  // outline.
  if (generation != generation_) return;
  auto keep = shared_from_this();
  client_.reset();
  loading_ = false;
  lastError_ = error;
  if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

void WebView::describeOutline(OutlineItem& item) const {
  item.kind = "WebView";
  if (!page_.title.empty()) item.texts.push_back(page_.title);
  if (!page_.text.empty()) {
    std::string text = sys::textPrefix(page_.text, kOutlineTextLength);
    // The ellipsis is added only when textPrefix actually shortened the text.
    if (text.size() < page_.text.size()) text += "…";
    item.texts.push_back(text);
  }
  if (!request_.url.empty()) item.details.push_back("url=" + request_.url);
  if (loading_) item.states.push_back("loading");
  if (!lastError_.empty()) item.details.push_back("error=" + quoted(lastError_));
}

void WebView::outlineChildren(OutlineBuilder& builder) const {
  // The method is const, so the cast removes const to get a weak pointer for the activate
  // closures.
  std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(std::const_pointer_cast<View>(shared_from_this()));
  bool touchable = acceptsTouches();
  for (size_t i = 0; i < page_.links.size(); ++i) {
    OutlineItem link;
    link.kind = "Link";
    link.texts.push_back(page_.links[i].text);
    link.details.push_back(page_.links[i].href);
    // Links are actionable only while the view accepts touches. At activation, tapLink checks the
    // index and touches again against whatever page is shown then.
    link.actionable = touchable;
    link.activate = [weak, i] {
      if (auto w = weak.lock()) test::tapLink(*w, i);
    };
    builder.add(std::move(link));
  }
  // Views a screen put on top of the page.
  for (auto& sub : subviews())
    if (sub != scrollView_) builder.visit(*sub);
}

namespace test {

bool webNavigate(WebView& webView, const std::string& url, WebViewNavigationType type) {
  std::string resolved = webView.request().url.empty() ? url : resolveURL(url, webView.request().url);
  return webView.navigate(resolved.empty() ? url : resolved, type);
}

bool webNavigate(const std::shared_ptr<WebView>& webView, const std::string& url, WebViewNavigationType type) {
  return webView && webNavigate(*webView, url, type);
}

bool tapLink(WebView& webView, size_t index) {
  // Fails when the index is out of range or the view ignores touches; otherwise the stored,
  // already resolved href is navigated as LinkClicked.
  if (index >= webView.page().links.size() || !webView.acceptsTouches()) return false;
  return webView.navigate(webView.page().links[index].href, WebViewNavigationType::LinkClicked);
}

bool tapLink(WebView& webView, const std::string& text) {
  const auto& links = webView.page().links;
  // Exact text is tried over all links before any substring match, and the first match in page
  // order wins. An empty text picks the first link with empty text, or else the first link of all.
  for (size_t i = 0; i < links.size(); ++i)
    if (links[i].text == text) return tapLink(webView, i);
  for (size_t i = 0; i < links.size(); ++i)
    if (links[i].text.find(text) != std::string::npos) return tapLink(webView, i);
  return false;
}

}  // namespace test

}  // namespace ui
