/*
 * Monitors report status from the machine's interfaces or, once a test sets one, from a
 * process-wide override guarded by a single mutex. A started notifier registers a weak pointer in
 * a shared list. On a real clock it also polls every two seconds and posts a notification only
 * when the status differs. setOverride posts to every registered monitor on the main run loop
 * instead. Monitors must be owned by shared_ptr, since startNotifier uses weak_from_this.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace sys {

namespace {

struct OverrideState {
  bool wifi = false;
  bool wwan = false;
};

std::mutex& stateMutex() {
  static std::mutex m;
  return m;
}
std::optional<OverrideState>& overrideState() {
  static std::optional<OverrideState> s;
  return s;
}
std::vector<std::weak_ptr<Reachability>>& notifiers() {
  static std::vector<std::weak_ptr<Reachability>> list;
  return list;
}

constexpr double kPollInterval = 2.0;

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
  return std::shared_ptr<Reachability>(new Reachability(Kind::Host, hostName));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  return std::shared_ptr<Reachability>(new Reachability(Kind::Internet, ""));
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
  return std::shared_ptr<Reachability>(new Reachability(Kind::LocalWiFi, ""));
}

Reachability::~Reachability() {
  if (timer_) timer_->invalidate();
}

NetworkStatus Reachability::interfaceStatus() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NotReachable;
  bool up = false;
  // Stops at the first up, non-loopback interface with an IPv4 or IPv6 address; any such interface
  // counts as Wi-Fi, so this never answers WWAN.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    int family = i->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) up = true;
  }
  ::freeifaddrs(list);
  return up ? ReachableViaWiFi : NotReachable;
}

NetworkStatus Reachability::currentReachabilityStatus() const {
  std::optional<OverrideState> o;
  {
    std::lock_guard<std::mutex> lock(stateMutex());
    // Copied under the lock so a concurrent setOverride cannot change it mid-read.
    o = overrideState();
  }
  if (!o) return interfaceStatus();
  if (o->wifi) return ReachableViaWiFi;
  // Under an override a LocalWiFi monitor ignores wwan: (false, true) gives it NotReachable and
  // the others ReachableViaWWAN. A Host monitor's host name plays no part.
  if (kind_ == Kind::LocalWiFi) return NotReachable;
  return o->wwan ? ReachableViaWWAN : NotReachable;
}

bool Reachability::startNotifier() {
  if (notifying_) return true;
  notifying_ = true;
  // Recorded before polling starts, so the first poll posts only a change from this status.
  last_ = currentReachabilityStatus();
  {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto& list = notifiers();
    // Expired entries are pruned here and in stopNotifier; the destructor does not touch the list.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
    list.push_back(weak_from_this());
  }
  // Tests drive changes through the override; only the real clock polls the interfaces.
  if (!RunLoop::main().isVirtual()) {
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = RunLoop::main().scheduleTimer(
        kPollInterval, true,
        [weak](Timer&) {
          // The timer holds only a weak pointer, so it never keeps the monitor alive; the
          // destructor invalidates it.
          if (auto self = weak.lock()) self->check();
        },
        RunLoopMode::Common);
  }
  return true;
}

void Reachability::stopNotifier() {
  notifying_ = false;
  if (timer_) timer_->invalidate();
  timer_.reset();
  std::lock_guard<std::mutex> lock(stateMutex());
  auto& list = notifiers();
  auto self = this;
  // Removes this monitor together with any entries that have expired.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [self](auto& w) {
                              auto p = w.lock();
                              return !p || p.get() == self;
                            }),
             list.end());
}

void Reachability::check() {
  if (!notifying_) return;
  NetworkStatus now = currentReachabilityStatus();
  // Posts only on a change: WiFi followed by WiFi posts nothing.
  if (now == last_) return;
  last_ = now;
  NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, this);
}

// Unlike check, this posts even when the status is unchanged, so each setOverride gives every
// started monitor one notification.
void Reachability::postChange() {
  if (!notifying_) return;
  last_ = currentReachabilityStatus();
  NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, this);
}

void Reachability::setOverride(bool wifi, bool wwan) {
  std::vector<std::weak_ptr<Reachability>> targets;
  {
    std::lock_guard<std::mutex> lock(stateMutex());
    overrideState() = OverrideState{wifi, wwan};
    // The list is copied so the posting happens after the lock is released.
    targets = notifiers();
  }
  for (auto& weak : targets) {
    RunLoop::main().post([weak] {
      if (auto self = weak.lock()) self->postChange();
    });
  }
}

// Posts nothing; each monitor keeps its last status until its next poll.
void Reachability::clearOverride() {
  std::lock_guard<std::mutex> lock(stateMutex());
  overrideState().reset();
}

}  // namespace sys
