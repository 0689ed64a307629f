/*
 * Keeps observers as id-tagged entries and delivers each post to the entries of that name, on the
 * posting thread. A token's deleter removes its entry only while alive_ still exists, so a token
 * released after the center is gone touches nothing. post records each notification, snapshots its
 * targets under the lock and calls them without it.
 */
#include "platform/foundation/NotificationCenter.h"

namespace sys {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Handler handler) {
  uint64_t id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    entries_.push_back({id, name, std::make_shared<Handler>(std::move(handler))});
  }
  std::weak_ptr<int> alive = alive_;
  return Token(new int(0), [this, id, alive](int* p) {
    delete p;
    if (alive.lock()) remove(id);
  });
}

void NotificationCenter::remove(uint64_t id) {
  std::shared_ptr<Handler> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->id == id) {
      dropped = it->handler;
      entries_.erase(it);
      break;
    }
}

void NotificationCenter::post(const std::string& name, const void* object, Value userInfo) {
  Notification n{name, object, std::move(userInfo)};
  std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> targets;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(n);
    for (auto& e : entries_)
      if (e.name == name) targets.emplace_back(e.id, e.handler);
  }
  // Handlers run unlocked, so they may post, add or release observers. An observer added during
  // this post is not in the snapshot and is not called.
  for (auto& [id, h] : targets) {
    // An observer removed by an earlier handler of this post is not called.
    bool still = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& e : entries_)
        if (e.id == id) still = true;
    }
    if (still) (*h)(n);
  }
}

std::vector<Notification> NotificationCenter::posted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return posted_;
}

void NotificationCenter::clearPosted() {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.clear();
}

void NotificationCenter::reset() {
  // The entries are destroyed after the lock is released; a handler that owns a token would
  // otherwise run remove and lock mutex_ again.
  std::vector<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(entries_);
    posted_.clear();
    // Tokens of the old observers must not remove new ones with reused ids: ids never repeat.
  }
}

}  // namespace sys
