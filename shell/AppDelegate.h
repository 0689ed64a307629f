#pragma once
// The application delegate: the whole start-up in its order, the sign-in refresh, network
// presence, URL hand-over and the remote-notification callbacks. Its window hosts every toast and
// busy overlay.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/net/Reachability.h"
#include "platform/services/PushClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace shell {

class AppDelegate : public ui::ApplicationDelegate,
                    public svc::WeChatDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  AppDelegate();
  ~AppDelegate() override;

  // The delegate of the running application (null before launch).
  static std::shared_ptr<AppDelegate> shared();

  std::shared_ptr<ui::Window> window() const override { return window_; }
  void setWindow(std::shared_ptr<ui::Window> w) { window_ = std::move(w); }
  std::shared_ptr<sys::Reachability> conn() const { return conn_; }
  void setConn(std::shared_ptr<sys::Reachability> c) { conn_ = std::move(c); }

  // The start-up; answers true.
  bool didFinishLaunchingWithOptions(ui::Application& app, const Value& launchOptions) override;
  void umengTrack();
  // Reachability change: sets the no-network flag when neither Wi-Fi nor the internet is
  // reachable, clears it otherwise.
  void networkStateChange();
  // Whether a network is present (the no-network flag is clear; it is clear at launch).
  static bool isExistNetwork();
  // Always 0.
  static int getNetworkStatus();
  // Makes a new guide the window's root.
  void intoGuite();
  // The sign-in refresh at start-up.
  void changeToken();

  // An URL handed over without its source goes to WeChat only; with its source first to the
  // UnionPay result handling, then to WeChat, whose answer is the answer.
  bool handleOpenURL(const std::string& url);
  bool openURL(const std::string& url, const std::string& sourceApplication, const Value& annotation);
  bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) override;

  // The token goes to the push client only (it is not logged).
  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                        const std::vector<uint8_t>& deviceToken) override;
  void didFailToRegisterForRemoteNotificationsWithError(ui::Application& app, const std::string& error) override;
  void didReceiveRemoteNotification(ui::Application& app, const Value& userInfo) override;

  // Not used by the app (verify answers false whatever it is given).
  static std::optional<std::string> readPublicKey(const std::string& name);
  static std::optional<std::string> sha1(const std::string& text);
  static bool verify(const std::string& text);

 private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<sys::Reachability> conn_;
  sys::NotificationCenter::Token reachabilityObserver_;
};

// The remote-notification category registered on system 8.0 and later.
svc::NotificationCategory remoteNotificationCategory();

// Creates the application's delegate and runs its start-up. The terminal app then runs
// sys::RunLoop::main().run(); the harness runs it in virtual time.
std::shared_ptr<AppDelegate> launchApplication(const Value& launchOptions = nullptr);

}  // namespace shell
