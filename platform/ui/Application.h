#pragma once
// The application object: its delegate, the key window, and what the system records for it
// (opened URLs and call prompts, remote-notification registration, the network activity
// indicator, the system version).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"

namespace ui {

class Application;
class AlertView;
class CallPromptDelegate;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual std::shared_ptr<Window> window() const = 0;
  virtual bool didFinishLaunchingWithOptions(Application&, const Value& /*launchOptions*/) { return true; }
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::vector<uint8_t>& /*token*/) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& /*error*/) {}
  virtual void didReceiveRemoteNotification(Application&, const Value& /*userInfo*/) {}
  // An URL handed to the app by another app; answers whether it was handled.
  virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/) {
    return false;
  }
};

enum class ApplicationState { Active, Inactive, Background };

class Application {
 public:
  static Application& shared();

  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
  // The delegate's window, else the key window.
  std::shared_ptr<Window> window() const;
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  void setKeyWindow(const std::shared_ptr<Window>& w) { keyWindow_ = w; }

  // Sets the delegate and calls didFinishLaunchingWithOptions, then applicationDidBecomeActive.
  // Answers what didFinishLaunching answered.
  bool launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& launchOptions = nullptr);
  // Lifecycle drivers: resign active + enter background; enter foreground + become active; terminate.
  void enterBackground();
  void enterForeground();
  void terminate();
  ApplicationState state() const { return state_; }

  // "tel:" and "telprompt:" URLs become call prompts: the number is recorded, and a dialog on
  // the key window offers to call it (title: the number; buttons "取消" and "呼叫"); answering
  // "呼叫" records the call as placed. Other URLs are recorded as opened. Answers whether the
  // URL could be opened.
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  const std::vector<std::string>& callPrompts() const { return callPrompts_; }
  const std::vector<std::string>& placedCalls() const { return placedCalls_; }

  // Calls recorded in order: "register", "unregister".
  void registerForRemoteNotifications();
  void unregisterForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  const std::vector<std::string>& remoteNotificationCalls() const { return remoteCalls_; }

  bool isNetworkActivityIndicatorVisible() const { return networkIndicator_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkIndicator_ = v; }
  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int n) { badge_ = n; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }

  // The system version text ("9.3"), shared with sys::Device; compared as numbers.
  static std::string systemVersion();
  static void setSystemVersion(const std::string& v);
  static bool systemVersionAtLeast(const std::string& v);

  // Forgets the delegate, windows and records (tests start fresh).
  void reset();

 private:
  friend class CallPromptDelegate;
  Application() = default;
  void offerCall(const std::string& number);
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::weak_ptr<Window> keyWindow_;
  ApplicationState state_ = ApplicationState::Inactive;
  std::vector<std::string> openedURLs_;
  std::vector<std::string> callPrompts_;
  std::vector<std::string> placedCalls_;
  struct CallOffer {
    std::weak_ptr<AlertView> prompt;
    std::shared_ptr<CallPromptDelegate> delegate;  // the dialog holds its delegate weakly
  };
  std::vector<CallOffer> callOffers_;  // the offers whose dialogs are still open
  std::vector<std::string> remoteCalls_;
  bool registered_ = false;
  bool networkIndicator_ = false;
  int badge_ = 0;
  bool idleTimerDisabled_ = false;
};

// Ends the app once its run loop has stopped, in order: the delegate with its windows and screens,
// what still holds screens (the main queue's tasks and timers, the HTTP callbacks waiting), then
// the HTTP engine and the picture fetches, so that nothing reaches the main run loop afterwards.
// Call once, on the main thread, before the process exits.
void endApplication();

// Creates the delegate, launches, then runs the main run loop until it quits and ends the app
// (endApplication); returns 0.
int applicationMain(const std::function<std::shared_ptr<ApplicationDelegate>()>& makeDelegate,
                    const Value& launchOptions = nullptr);

}  // namespace ui
