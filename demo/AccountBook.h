#pragma once
// The demo's shop accounts: the demo account and every account registered since, with their
// passwords, sign-ins and uploaded avatars. Thread-safe on its own (handlers of other parts may
// ask it while they hold DemoBackend::mutex()).
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo/Server.h"
#include "platform/foundation/Value.h"

namespace demo {

struct DemoUser {
  std::string phone;
  std::string password;
  std::string userId;
  std::string token;
  std::string shopName;
  std::string memberName;
  std::string avatarPath;  // below the demo's origin; "" for an account that has uploaded none
  // Opens the account's pages of the demo site (goods pages, payment pages) as the "key" of their
  // addresses; not the sign-in.
  std::string pageKey;
  Value shop = Value::object();  // what the registration gave: region, address, contact phone
};

class AccountBook {
 public:
  AccountBook();  // holds the demo account

  std::optional<DemoUser> byPhone(const std::string& phone) const;
  // The account whose page key this is; none for "".
  std::optional<DemoUser> byPageKey(const std::string& key) const;
  // The account whose "user_id" and "token" the call carries.
  std::optional<DemoUser> signedIn(const Server::Request& request) const;
  // A new account with a fresh id, token and page key.
  DemoUser add(DemoUser user);
  // Changes the account with that id; false when there is none.
  bool update(const std::string& userId, const std::function<void(DemoUser&)>& change);

  // Uploaded pictures by path.
  void storePicture(const std::string& path, std::string bytes);
  std::optional<std::string> picture(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::vector<DemoUser> users_;
  std::map<std::string, std::string> pictures_;
  long nextId_ = 2001;
};

}  // namespace demo
