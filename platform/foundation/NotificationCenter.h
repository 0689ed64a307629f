#pragma once
// Screen-to-screen notifications: observe a name from any sender; posts are delivered
// synchronously on the posting thread. An observer stops when its token is released.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace sys {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by identity only
  Value userInfo;                // null when there is none
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;
  // Keep the token as long as the observer should observe; releasing it removes the observer.
  using Token = std::shared_ptr<void>;

  static NotificationCenter& defaultCenter();

  [[nodiscard]] Token addObserver(const std::string& name, Handler handler);
  void post(const std::string& name, const void* object = nullptr, Value userInfo = nullptr);

  // Every post so far, in order (tests read it); clear() forgets them and every observer.
  std::vector<Notification> posted() const;
  void clearPosted();
  void reset();

 private:
  struct Entry {
    uint64_t id;
    std::string name;
    std::shared_ptr<Handler> handler;
  };
  void remove(uint64_t id);
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<Notification> posted_;
  uint64_t nextId_ = 1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sys
