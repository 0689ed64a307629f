/*
 * Starts the application: installs request feedback and the sign-in presenter, sets picture
 * limits, push, analytics and WeChat, watches reachability, and shows a login screen that is then
 * replaced by the guide screen or by the outcome of a stored-token check. Later it sends opened
 * URLs to the payment and WeChat clients and push callbacks to the push client. Reachability
 * changes update the shared no-network flag through networkStateChange.
 */
#include "shell/AppDelegate.h"

#include <openssl/sha.h>

#include <fstream>
#include <sstream>

#include "logic/core/Config.h"
#include "logic/core/net/Call.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/UnionPayClient.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TextField.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/WindowFeedback.h"
#include "screenparts/Wiring.h"
#include "shell/GuiteVC.h"
#include "shell/LoginVC.h"
#include "shell/MainTabBar.h"

namespace shell {

namespace {

void presentLogin(const std::shared_ptr<ui::ViewController>& from) {
  // A null screen cannot present anything, so the request is logged and dropped.
  if (!from) {
    sys::log("no screen to present the login screen from");
    return;
  }
  from->presentViewController(std::make_shared<LoginVC>(), true);
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  // Null when the application's delegate is not an AppDelegate.
  return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

// Category "category1" with two actions: accept opens the app in the foreground; reject runs in
// the background, requires authentication and is shown as destructive.
svc::NotificationCategory remoteNotificationCategory() {
  svc::NotificationAction accept;
  accept.identifier = "action1_identifier";
  accept.title = "Accept";
  accept.activationMode = svc::ActivationMode::Foreground;
  svc::NotificationAction reject;
  reject.identifier = "action2_identifier";
  reject.title = "Reject";
  reject.activationMode = svc::ActivationMode::Background;
  reject.authenticationRequired = true;
  reject.destructive = true;
  svc::NotificationCategory category;
  category.identifier = "category1";
  category.defaultContextActions = {accept, reject};
  return category;
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const Value& launchOptions) {
  // The request layer shows its overlays and toasts on this app's window. Screens that send a
  // signed-out person to the login, and a "Hacker!" answer, present a new login screen from the
  // screen that asked.
  core::setRequestFeedback(std::make_shared<screenparts::WindowFeedback>());
  // Both are installed before any screen or request exists, so the first request already finds
  // them.
  core::setSignInPresenter(presentLogin);

  window_ = std::make_shared<ui::Window>();

  auto& config = core::Config::shared();
  // The configured byte budget for pictures is used both as the loader's memory budget and as the
  // decode limit.
  ui::ImageLoader::shared().setMaxBytes(config.maxPictureBytes());
  ui::Image::setMaxPixels(config.maxPicturePixels());
  ui::ImageLoader::shared().setMemoryBudget(config.pictureMemoryBytes());
  ui::Image::setDecodeBytes(config.pictureMemoryBytes());
  svc::PushClient::shared().start(config.serviceKey(), launchOptions);
  umengTrack();

  svc::WeChatClient::shared().registerApp(config.wechatAppId(), "qvt");

  const std::string version = ui::Application::systemVersion();
  const unsigned types = svc::NotificationTypeBadge | svc::NotificationTypeSound | svc::NotificationTypeAlert;
  // Systems at 8.0 or later register settings that include the category; older ones register only
  // the bare types.
  if (sys::compareVersions(version, "8.0") >= 0) {
    svc::NotificationSettings settings;
    settings.types = types;
    settings.categories = {remoteNotificationCategory()};
    svc::PushClient::shared().registerForRemoteNotifications(settings);
  } else {
    svc::PushClient::shared().registerForRemoteNotificationTypes(types);
  }
  svc::PushClient::shared().setLogEnabled(true);

  // The text-field tint is set only on 7.0 and later.
  if (sys::compareVersions(version, "7.0") >= 0) ui::TextField::setAppearanceTintColor(screenparts::kShopOrange);

  // weak_from_this needs the delegate to be owned by a shared_ptr, as launchApplication makes it;
  // the token is kept in the field so the observation lasts.
  reachabilityObserver_ = screenparts::observe(sys::kReachabilityChangedNotification, weak_from_this().lock(),
                                               &AppDelegate::networkStateChange);
  conn_ = sys::Reachability::reachabilityForInternetConnection();
  conn_ = sys::Reachability::reachabilityWithHostName(config.webHost());
  // startNotifier makes reachability changes of the watched host arrive as the notification
  // observed above.
  conn_->startNotifier();

  // The first root, so the window is never empty; it stays only while the token check waits, when
  // there is no network, or on an empty answer.
  auto login = std::make_shared<LoginVC>();
  login->setNot_loginOut(true);
  window_->setRootViewController(login);

  // isFistStart() leads to the stored-token check; otherwise the guide screen replaces the login
  // at once.
  if (core::SaveInfo::shareSaveInfo().isFistStart()) changeToken();
  else intoGuite();

  window_->setBackgroundColor(ui::Color::black());
  // Shown last, after the root screen has been chosen.
  window_->makeKeyAndVisible();
  return true;
}

void AppDelegate::umengTrack() {
  auto& analytics = svc::AnalyticsClient::shared();
  analytics.setLogEnabled(true);
  // The analytics app version is the bundle's short version string.
  analytics.setAppVersion(sys::textValue(sys::Bundle::main().infoValue("CFBundleShortVersionString")));
  analytics.startWithAppkey(core::Config::shared().serviceKey(), 0, "");
}

void AppDelegate::networkStateChange() {
  auto wifi = sys::Reachability::reachabilityForLocalWiFi();
  auto internet = sys::Reachability::reachabilityForInternetConnection();
  // Fresh Wi-Fi and internet objects are queried, not conn_; Wi-Fi is tested first, and the flag
  // becomes true only when both are unreachable.
  if (wifi->currentReachabilityStatus() != sys::NotReachable) {
    core::NetworkPresence::setNoNetwork(false);
    sys::log("有wifi");
  } else if (internet->currentReachabilityStatus() != sys::NotReachable) {
    core::NetworkPresence::setNoNetwork(false);
    sys::log("使用手机自带网络进行上网");
  } else {
    core::NetworkPresence::setNoNetwork(true);
    sys::log("没有网络");
  }
}

// Reads the flag that networkStateChange sets; before the first change it holds NetworkPresence's
// initial value.
bool AppDelegate::isExistNetwork() { return !core::NetworkPresence::noNetwork(); }

int AppDelegate::getNetworkStatus() { return 0; }

void AppDelegate::intoGuite() {
  // Does nothing before the window exists.
  if (window_) window_->setRootViewController(std::make_shared<GuiteVC>());
}

void AppDelegate::changeToken() {
  // Without network the start-up login screen stays and a toast explains why.
  if (!screenparts::GHControl::isExistNetwork()) {
    screenparts::showToast(core::kNoNetworkText);
    return;
  }
  auto& info = core::SaveInfo::shareSaveInfo();
  Value userId = info.user_id();
  Value token = info.token();
  // A missing user id or token means there is no stored sign-in: a fresh login screen, and no
  // request is sent.
  if (userId.is_null() || token.is_null()) {
    if (window_) window_->setRootViewController(std::make_shared<LoginVC>());
    return;
  }
  // Weak: the call holds the asking screen, not the delegate.
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  // The request is tied to the current root, the start-up login screen, or to null when there is
  // no window.
  auto asker = window_ ? window_->rootViewController() : nullptr;
  // Shared by a refused answer and an unusable success: a toast, then a fresh login screen unless
  // the delegate is gone.
  auto refused = [weak] {
    screenparts::showToast("请重新登录");
    if (auto self = weak.lock(); self && self->window_)
      self->window_->setRootViewController(std::make_shared<LoginVC>());
  };
  // Sends the stored user id and token; the handlers below choose the next root screen.
  core::Call(asker, "app/User/edit_user_token", Value{{"user_id", userId}, {"token", token}})
      .hackerRule(false)
      .onSuccess([weak, refused](const Value& answer) {
        // A sign-in that is not usable, or that a store which took writes at the start no longer
        // takes, counts as refused; a store unwritable from the start keeps it for the session.
        if (!core::SaveInfo::shareSaveInfo().storeAnsweredSignIn(sys::member(answer, "data"))) {
          refused();
          return;
        }
        // A stored, usable sign-in opens the main tab bar.
        if (auto self = weak.lock(); self && self->window_)
          self->window_->setRootViewController(std::make_shared<MainTabBar>());
      })
      .onRefused([refused](const Value&) { refused(); })
      .onFailure([weak](const core::CallFailure& failure) {
        // An empty answer leaves the start-up login screen; any other failure opens the shell
        // with the stored sign-in.
        if (failure.kind == core::CallFailure::Kind::EmptyAnswer) return;
        // Logged as "error:" followed by the kind name and the detail.
        sys::log(std::string("error:") + core::kindName(failure.kind) + " " + failure.detail);
        if (auto self = weak.lock(); self && self->window_)
          self->window_->setRootViewController(std::make_shared<MainTabBar>());
      })
      .send();
}

bool AppDelegate::handleOpenURL(const std::string& url) { return svc::WeChatClient::shared().handleOpenURL(url, this); }

bool AppDelegate::openURL(const std::string& url, const std::string&, const Value&) {
  svc::UnionPayClient::shared().handlePaymentResult(url, [](const std::string& code, const Value& data) {
    // Only a "success" code with non-null, non-empty data reaches verify, as the data's dumped
    // text; the URL then also goes to the WeChat client.
    if (code == "success" && !data.is_null() && !data.empty()) verify(data.dump());
  });
  return svc::WeChatClient::shared().handleOpenURL(url, this);
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string& sourceApplication) {
  // An empty source application goes only to the WeChat client; otherwise the payment client sees
  // the URL too.
  if (sourceApplication.empty()) return handleOpenURL(url);
  return openURL(url, sourceApplication, nullptr);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                   const std::vector<uint8_t>& deviceToken) {
  // The token's bytes are passed on unchanged as a byte string, not converted to hex.
  svc::PushClient::shared().registerDeviceToken(std::string(deviceToken.begin(), deviceToken.end()));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error) {
  sys::log("application:didFailToRegisterForRemoteNotificationsWithError: " + error);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const Value& userInfo) {
  svc::PushClient::shared().didReceiveRemoteNotification(userInfo);
}

std::optional<std::string> AppDelegate::readPublicKey(const std::string& name) {
  // The text after the last '.' is the resource type and the rest is the name: "key.pub.pem" gives
  // type "pem" and resource "key.pub"; "key" gives type "key" and an empty resource.
  if (name.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  std::stringstream in(name);
  for (std::string piece; std::getline(in, piece, '.');) pieces.push_back(piece);
  // getline drops the empty piece after a trailing '.', so it is put back: "key." gives type ""
  // and resource "key".
  if (name.back() == '.') pieces.push_back("");
  std::string type = pieces.back();
  pieces.pop_back();
  std::string resource;
  for (size_t i = 0; i < pieces.size(); ++i) resource += (i ? "." : "") + pieces[i];
  std::string path = sys::Bundle::main().pathForResource(resource, type);
  // An empty path means the resource was not found in the bundle.
  if (path.empty()) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  // Reads the whole file in binary mode, with no line-ending conversion.
  text << file.rdbuf();
  return text.str();
}

std::optional<std::string> AppDelegate::sha1(const std::string& text) {
  // Empty text gives nothing rather than the digest of an empty string.
  if (text.empty()) return std::nullopt;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static const char* const hex = "0123456789abcdef";
  std::string out;
  // Each of the 20 digest bytes becomes two lowercase hex digits, high nibble first (0xA5 gives
  // "a5"), 40 characters in all.
  for (unsigned char b : digest) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

bool AppDelegate::verify(const std::string&) { return false; }

std::shared_ptr<AppDelegate> launchApplication(const Value& launchOptions) {
  // Made with make_shared so weak_from_this works during launch; the caller keeps the returned
  // pointer.
  auto delegate = std::make_shared<AppDelegate>();
  ui::Application::shared().launch(delegate, launchOptions);
  return delegate;
}

}  // namespace shell
