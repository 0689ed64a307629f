/*
 * Keeps the demo's accounts and uploaded pictures in memory behind one mutex. Lookups by phone,
 * page key or sign-in fields return copies. add hands out the next id, with a token and page key
 * made for it. update applies a caller's change in place.
 */
#include "demo/AccountBook.h"

#include <random>

#include "demo/DemoBackend.h"

namespace demo {

namespace {

std::string newPageKey() {
  std::random_device device;
  std::string key;
  // Each of the 32 characters is one hex digit drawn from std::random_device.
  for (int i = 0; i < 32; ++i) key += "0123456789abcdef"[device() % 16];
  return key;
}

}  // namespace

AccountBook::AccountBook() {
  const DemoAccount& account = demoAccount();
  DemoUser user;
  user.phone = account.phone;
  user.password = account.password;
  user.userId = account.userId;
  user.token = account.token;
  user.shopName = account.shopName;
  user.memberName = account.memberName;
  user.pageKey = account.pageKey;
  user.avatarPath = account.avatarPath;
  users_.push_back(user);
}

std::optional<DemoUser> AccountBook::byPhone(const std::string& phone) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& u : users_)
    if (u.phone == phone) return u;
  return std::nullopt;
}

std::optional<DemoUser> AccountBook::byPageKey(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& u : users_)
    if (u.pageKey == key) return u;
  return std::nullopt;
}

std::optional<DemoUser> AccountBook::signedIn(const Server::Request& request) const {
  auto field = [&](const char* name) {
    auto it = request.fields.find(name);
    return it == request.fields.end() ? std::string() : it->second;
  };
  const std::string userId = field("user_id");
  const std::string token = field("token");
  // Both fields must be present, so an empty pair never matches, not even an account stored with
  // empty values.
  if (userId.empty() || token.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& u : users_)
    if (u.userId == userId && u.token == token) return u;
  return std::nullopt;
}

DemoUser AccountBook::add(DemoUser user) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Ids start at 2001. The token is "demo", then the id times 7919, then a fixed tail, so id 2001
  // gives a token beginning "demo15845919".
  const long id = nextId_++;
  user.userId = std::to_string(id);
  user.token = "demo" + std::to_string(id * 7919) + "a3e6d2b9c0f1";
  user.pageKey = newPageKey();
  users_.push_back(user);
  return user;
}

bool AccountBook::update(const std::string& userId, const std::function<void(DemoUser&)>& change) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& u : users_) {
    if (u.userId != userId) continue;
    // The change runs while the lock is held, so it must not call back into this AccountBook.
    change(u);
    return true;
  }
  return false;
}

void AccountBook::storePicture(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second store to the same path replaces the earlier bytes.
  pictures_[path] = std::move(bytes);
}

std::optional<std::string> AccountBook::picture(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = pictures_.find(path);
  if (it == pictures_.end()) return std::nullopt;
  return it->second;
}

}  // namespace demo
