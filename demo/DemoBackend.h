#pragma once
// The demo back end: the data set and answers that let the app walk its roads with no outside
// server (the terminal app starts it when no --backend is given; tests may install it too).
//
// Adding a section (catalogue, cart, orders, account, ...): put its handlers in a file of its own
// (or beside a section they share helpers with), demo/<Section>.cpp, defining
//
//     void demo::install<Section>(demo::DemoBackend& demo);
//
// and add one line `DEMO_SECTION(install<Section>)` to demo/DemoSections.def. Keep the
// installer a short table of paths; the answers are functions of their own. installDemo() calls
// every listed installer, in the order of that file, after the account calls. Inside an
// installer, register answers with demo.on(path, handler) (or demo.backend() for GETs, files and
// the rest of the Server). Handlers run on the back end's threads: guard shared mutable state
// with demo.mutex(). The DemoBackend outlives every handler registered through demo.on(), so a
// handler may capture `&demo`.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "demo/AccountBook.h"
#include "demo/Server.h"
#include "demo/ShopState.h"
#include "platform/foundation/Value.h"

namespace demo {

// The demo shop account (documented in the README).
struct DemoAccount {
  std::string phone = "13800138000";
  std::string password = "demo123456";
  std::string smsCode = "1234";  // the SMS code the demo back end accepts (type "9" and the others)
  std::string userId = "1001";
  std::string token = "5f0c2a9e7d4b41c8a3e6d2b9c0f17a44";
  std::string shopName = "惠农示范小店";
  std::string memberName = "张晓明";
  std::string pageKey = "3b8e61f04c2d4a97b5e0c6d1f2a89e73";
  std::string avatarPath = "/demo/avatar/member-1001.png";  // a drawn picture, below the demo's origin
};
const DemoAccount& demoAccount();

class DemoBackend : public std::enable_shared_from_this<DemoBackend> {
 public:
  using Request = Server::Request;
  using Response = Server::Response;
  using Handler = std::function<Response(const Request&)>;

  explicit DemoBackend(Server& backend) : backend_(backend) {}

  Server& backend() { return backend_; }
  // "http://127.0.0.1:<port>": where pictures and pages of the demo are served.
  std::string origin() const;
  // Where the home page's pictures are served: origin() unless set (tests serve them elsewhere,
  // then install the home section again).
  std::string pictureOrigin() const { return pictureOrigin_.empty() ? origin() : pictureOrigin_; }
  void setPictureOrigin(const std::string& origin) { pictureOrigin_ = origin; }
  // Registers the answer for a call path; the handler keeps this DemoBackend alive.
  void on(const std::string& path, Handler handler);
  // A call that needs the sign-in of a shop account: without one it is answered "Hacker!".
  void onSignedIn(const std::string& path, Handler handler);
  // The same for a handler that acts for the signed-in account.
  using AccountHandler = std::function<Response(const Request&, const DemoUser&)>;
  void onAccount(const std::string& path, AccountHandler handler);
  // A signed-in call that reads or changes the shopping state of its account: the handler runs
  // with mutex() held.
  using ShopHandler = std::function<Response(const Request&, ShopState&)>;
  void onShop(const std::string& path, ShopHandler handler);
  // GETs of an account's pages (path prefix): the handler runs with mutex() held and the shopping
  // state of the account whose page key the address carries as "key", or null without one.
  using PageHandler = std::function<Response(const Request&, ShopState*)>;
  void onPage(const std::string& prefix, PageHandler handler);
  // Guards the demo's mutable state (favourites, cart, orders, ...) across back-end threads.
  std::mutex& mutex() { return mutex_; }
  // The shopping state of an account (under mutex()); a new account's starts empty.
  ShopState& shopOf(const DemoUser& user);
  // The demo account's, which the sections seed.
  ShopState& shop();
  // The shop accounts: the demo account and those registered since (guarded on its own).
  AccountBook& accounts() { return accounts_; }
  const AccountBook& accounts() const { return accounts_; }

  // Envelopes as the back end sends them.
  static Value ok(const Value& data, const std::string& msg = "成功");
  static Value failure(const std::string& msg);
  // The answer to a call without a valid sign-in.
  static Value hacker();

 private:
  ShopState& shopOf(const std::string& userId, const std::string& pageKey);

  Server& backend_;
  std::string pictureOrigin_;
  std::mutex mutex_;
  std::map<std::string, ShopState> shops_;  // by user id
  AccountBook accounts_;
};

// Installs the account calls and every section of DemoSections.def on the back end, sets the demo
// account's token for the signature check, and answers the DemoBackend (the handlers also keep it).
std::shared_ptr<DemoBackend> installDemo(Server& backend);

// The account calls of the start-up and login road: "app/Register/send_sms",
// "app/Register/login", "app/User/edit_user_token" (for every account of accounts()).
void installAccountRoad(DemoBackend& demo);

}  // namespace demo
