#pragma once
// The application delegate: the whole start-up in its order, the sign-in refresh, network
// presence, URL hand-over and the remote-notification callbacks.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace ui {
class Window;
}
namespace sys {
class Reachability;
}

namespace core {

class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
 public:
  AppDelegate();
  virtual ~AppDelegate();

  // The delegate of the running application (null before launch).
  static std::shared_ptr<AppDelegate> shared();

  std::shared_ptr<ui::Window> window() const { return window_; }
  void setWindow(std::shared_ptr<ui::Window> w) { window_ = std::move(w); }
  std::shared_ptr<sys::Reachability> conn() const { return conn_; }
  void setConn(std::shared_ptr<sys::Reachability> c) { conn_ = std::move(c); }

  // The start-up; answers true.
  bool didFinishLaunchingWithOptions(const Value& launchOptions);
  void umengTrack();
  // Reachability change: sets the no-network flag when neither Wi-Fi nor the internet is reachable.
  void networkStateChange();
  // Whether a network is present (the no-network flag is clear).
  static bool isExistNetwork();
  // Always 0.
  static int getNetworkStatus();
  void intoGuite();
  // The sign-in refresh at start-up.
  void changeToken();

  bool handleOpenURL(const std::string& url);
  bool openURL(const std::string& url, const std::string& sourceApplication, const Value& annotation);

  void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& deviceToken);
  void didFailToRegisterForRemoteNotificationsWithError(const std::string& error);
  void didReceiveRemoteNotification(const Value& userInfo);

  void applicationWillResignActive() {}
  void applicationDidEnterBackground() {}
  void applicationWillEnterForeground() {}
  void applicationDidBecomeActive() {}
  void applicationWillTerminate() {}

  // Not used by the app (verify answers false whatever it is given).
  static std::optional<std::string> readPublicKey(const std::string& name);
  static std::optional<std::string> sha1(const std::string& text);
  static bool verify(const std::string& text);

 private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<sys::Reachability> conn_;
  sys::NotificationCenter::Token reachabilityObserver_;
};

// Creates the application's delegate and runs its start-up. The terminal app then runs
// sys::RunLoop::main().run(); the harness runs it in virtual time.
std::shared_ptr<AppDelegate> launchApplication(const Value& launchOptions = nullptr);

}  // namespace core
