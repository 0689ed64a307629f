#pragma once
// Network reachability monitors for a host, the internet connection and local Wi-Fi. In the app
// the status comes from the machine's interfaces (an up, non-loopback interface counts as
// reachable), checked every 2 s on the main run loop once a notifier is started. Tests set a
// process-wide override instead, which also posts the change.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace sys {

enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// Posted on the main run loop with the monitor as sender.
inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  enum class Kind { Host, Internet, LocalWiFi };

  static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();
  ~Reachability();

  NetworkStatus currentReachabilityStatus() const;
  // Starts posting kReachabilityChangedNotification when the status changes.
  bool startNotifier();
  void stopNotifier();
  Kind kind() const { return kind_; }
  const std::string& hostName() const { return host_; }

  // Tests: every monitor reports as if Wi-Fi and/or a cellular connection were up, and each
  // started notifier posts a change on the main run loop.
  static void setOverride(bool wifi, bool wwan);
  // Back to the machine's interfaces (no notification).
  static void clearOverride();
  // What the machine's interfaces say: Wi-Fi when an up, non-loopback interface has an address.
  static NetworkStatus interfaceStatus();

 private:
  Reachability(Kind kind, std::string host) : kind_(kind), host_(std::move(host)) {}
  void check();
  void postChange();

  Kind kind_;
  std::string host_;
  bool notifying_ = false;
  NetworkStatus last_ = NotReachable;
  std::shared_ptr<Timer> timer_;
};

}  // namespace sys
