/*
 * Builds the demo back end on a Server: registration helpers that wrap each handler in a sign-in
 * check, the shopping-state lock or a page-key lookup, the answer envelopes, and the account
 * calls. installDemo() creates the DemoBackend under a shared_ptr, sets the demo account's token,
 * installs the account calls and then each installer of DemoSections.def in its order.
 */
#include "demo/DemoBackend.h"

#include "demo/CatalogueData.h"
#include "platform/foundation/Value.h"

namespace demo {

#define DEMO_SECTION(fn) void fn(DemoBackend& demo);
#include "demo/DemoSections.def"
#undef DEMO_SECTION

const DemoAccount& demoAccount() {
  static const DemoAccount account;
  return account;
}

std::string DemoBackend::origin() const { return "http://" + backend_.host(); }

void DemoBackend::on(const std::string& path, Handler handler) {
  // shared_from_this() needs the DemoBackend already owned by a shared_ptr, as installDemo() makes
  // it; the captured pointer keeps it alive while the Server holds the handler.
  backend_.on(path, [self = shared_from_this(), handler = std::move(handler)](const Request& request) {
    return handler(request);
  });
}

void DemoBackend::onSignedIn(const std::string& path, Handler handler) {
  onAccount(path, [handler = std::move(handler)](const Request& request, const DemoUser&) { return handler(request); });
}

void DemoBackend::onAccount(const std::string& path, AccountHandler handler) {
  // Capturing this is enough because on() wraps this lambda in one holding the shared pointer;
  // without a valid sign-in the handler is never reached.
  on(path, [this, handler = std::move(handler)](const Request& request) -> Response {
    const auto user = accounts_.signedIn(request);
    if (!user) return hacker();
    return handler(request, *user);
  });
}

void DemoBackend::onShop(const std::string& path, ShopHandler handler) {
  onAccount(path, [this, handler = std::move(handler)](const Request& request, const DemoUser& user) {
    // The one lock covers the shopOf() lookup and the whole handler, so shop calls of all accounts
    // run one at a time.
    std::lock_guard<std::mutex> lock(mutex_);
    return handler(request, shopOf(user));
  });
}

void DemoBackend::onPage(const std::string& prefix, PageHandler handler) {
  backend_.onGet(prefix, [self = shared_from_this(), handler = std::move(handler)](const Request& request) {
    // The key is looked up before the lock is taken; an unknown or missing key gives the handler a
    // null shop rather than a failure.
    const auto user = self->accounts_.byPageKey(requestField(request, "key"));
    std::lock_guard<std::mutex> lock(self->mutex_);
    return handler(request, user ? &self->shopOf(*user) : nullptr);
  });
}

ShopState& DemoBackend::shopOf(const std::string& userId, const std::string& pageKey) {
  // operator[] creates an empty ShopState the first time an account is seen; its id and page key
  // are rewritten on every call.
  ShopState& shop = shops_[userId];
  shop.userId = userId;
  shop.pageKey = pageKey;
  return shop;
}

ShopState& DemoBackend::shopOf(const DemoUser& user) { return shopOf(user.userId, user.pageKey); }

ShopState& DemoBackend::shop() { return shopOf(demoAccount().userId, demoAccount().pageKey); }

Value DemoBackend::ok(const Value& data, const std::string& msg) {
  return Value{{"code", 1}, {"msg", msg}, {"data", data}};
}

Value DemoBackend::failure(const std::string& msg) {
  return Value{{"code", 0}, {"msg", msg}, {"data", Value::array()}};
}

Value DemoBackend::hacker() { return failure("Hacker!"); }

namespace {

bool looksLikeMobile(const std::string& phone) {
  if (phone.size() != 11 || phone[0] != '1') return false;
  for (char c : phone) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Value signInData(const DemoUser& user) {
  return Value{{"member_id", user.userId},
               {"token", user.token},
               {"member_phone", user.phone},
               {"shop_name", user.shopName},
               {"member_name", user.memberName}};
}

}  // namespace

void installAccountRoad(DemoBackend& demo) {
  demo.on("app/Register/send_sms", [&demo](const DemoBackend::Request& request) -> DemoBackend::Response {
    const std::string phone = requestField(request, "phone");
    const std::string type = requestField(request, "type");
    if (!looksLikeMobile(phone)) return DemoBackend::failure("请输入正确的手机号");
    // Login and password reset need a registered number; registration needs a new one.
    const bool known = demo.accounts().byPhone(phone).has_value();
    // Types 9, 2 and 5 need a registered number, types 1 and 6 a new one; any other type is
    // answered with success whatever the number.
    if ((type == "9" || type == "2" || type == "5") && !known) return DemoBackend::failure("该手机号未注册");
    if ((type == "1" || type == "6") && known) return DemoBackend::failure("该手机号已注册");
    return DemoBackend::ok(Value::array(), "验证码已发送");
  });

  demo.on("app/Register/login", [&demo](const DemoBackend::Request& request) -> DemoBackend::Response {
    auto user = demo.accounts().byPhone(requestField(request, "phone"));
    // An unknown phone and a wrong password give the same failure, and the password is checked
    // before the code.
    if (!user || requestField(request, "pwd") != user->password) return DemoBackend::failure("手机号或密码错误");
    if (requestField(request, "code") != demoAccount().smsCode) return DemoBackend::failure("验证码错误");
    return DemoBackend::ok(signInData(*user), "登录成功");
  });

  demo.on("app/User/edit_user_token", [&demo](const DemoBackend::Request& request) -> DemoBackend::Response {
    // Registered with on() rather than onSignedIn(), so a lapsed sign-in gets its own failure
    // message instead of "Hacker!".
    auto user = demo.accounts().signedIn(request);
    if (!user) return DemoBackend::failure("登录已失效");
    return DemoBackend::ok(signInData(*user));
  });
}

std::shared_ptr<DemoBackend> installDemo(Server& backend) {
  auto demo = std::make_shared<DemoBackend>(backend);
  backend.setToken(demoAccount().userId, demoAccount().token);
  installAccountRoad(*demo);
#define DEMO_SECTION(fn) fn(*demo);
#include "demo/DemoSections.def"
#undef DEMO_SECTION
  return demo;
}

}  // namespace demo
