// Hostile back-end answers against every call the screens make.
//
// kCalls holds one row per screen call: its path and `reach`, the steps that take a fresh app
// (demo back end, nothing stored) to the point where that call has been sent and answered.
// hostileAnswers() makes each hostile answer from the demo's real answer for the path. Every call
// meets every hostile answer; for each pair the app must not crash (the sanitizer pass aborts on
// any fault), the busy overlay must be gone, no call may carry a stored sign-in other than the
// demo account's and the store must end with that one or none and hold no avatar address other
// than an http(s) one, no object or list may show raw,
// and the screen must still lay out and run its timers. Each call is one test instance.
//
// A later screen (cart, orders, account) adds its calls as rows of kCalls: the path, and a reach
// that starts the app (launchSignedIn), opens the screen as its opener does (push), and does what
// sends the call (tap, pull, type), ending with runUntilIdle(). Nothing else changes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "account/FeedBackVC.h"
#include "catalogue/CollectVC.h"
#include "catalogue/CompositeCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/MyfootprintVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "demo/DemoBackend.h"
#include "logic/core/Config.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/Window.h"
#include "shopping/AllShopVC.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/OrderDetailsVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

using shoptest::AppHarness;
using shoptest::FakeBackend;

// The answer cap during these tests: small, so a body over it is quick to send.
constexpr size_t kAnswerCap = 256 * 1024;

// ---- Reaching each call ----------------------------------------------------------------------

using shoptest::launchSignedIn;
using shoptest::launchToLogin;

using shoptest::selectTab;
// Pushes the screen on the current tab's stack as its opener does; its first load answers.
void push(AppHarness& app, const std::shared_ptr<ui::ViewController>& screen) { shoptest::pushScreen(app, screen); }

std::shared_ptr<catalogue::CompositeVC> openGoodsList(AppHarness& app) {
  launchSignedIn(app);
  auto list = std::make_shared<catalogue::CompositeVC>();
  list->setGc_id("1");
  push(app, list);
  return list;
}

// The confirmation of one goods bought at once, as the detail page opens it.
void openConfirmation(AppHarness& app) {
  launchSignedIn(app);
  auto confirm = std::make_shared<shopping::ConfirmorderVC>();
  confirm->setCartIds("");
  confirm->setOrderIds("");
  confirm->setGoodsIds("4");
  confirm->setGoodsNum("1");
  confirm->setPay_sn("");
  push(app, confirm);
}

struct ScreenCall {
  const char* name;
  const char* path;
  std::function<void(AppHarness&)> reach;
};

const std::vector<ScreenCall> kCalls = {
    {"start-up refresh", "app/User/edit_user_token", launchSignedIn},
    {"login SMS code", "app/Register/send_sms",
     [](AppHarness& app) {
       launchToLogin(app);
       app.type("userNameTextField", demo::demoAccount().phone);
       app.tap("sendMessageBtn");
       app.advance(0.1);
       app.runUntilIdle();
     }},
    {"login", "app/Register/login",
     [](AppHarness& app) {
       launchToLogin(app);
       const auto& account = demo::demoAccount();
       app.type("userNameTextField", account.phone);
       app.type("passwordTextField", account.password);
       app.type("messageCodeTextField", account.smsCode);
       app.tap("login:");
       app.runUntilIdle();
     }},
    {"home", "app/index/index", launchSignedIn},
    {"recommended goods", "app/index/recommend_goods", launchSignedIn},
    {"categories", "app/goods/g_class",
     [](AppHarness& app) {
       launchSignedIn(app);
       selectTab(app, 1);
     }},
    {"second classes", "app/goods/second_class",
     [](AppHarness& app) {
       launchSignedIn(app);
       selectTab(app, 1);
     }},
    {"goods list", "app/goods/more", [](AppHarness& app) { openGoodsList(app); }},
    {"goods list, next page", "app/goods/more",
     [](AppHarness& app) {
       openGoodsList(app);
       app.pullUp();
       app.runUntilIdle();
     }},
    {"add to cart", "app/cart/add",
     [](AppHarness& app) {
       auto list = openGoodsList(app);
       auto cell = std::dynamic_pointer_cast<catalogue::CompositeCell>(
           list->compositeTab()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
       if (!cell) throw shoptest::HarnessError("no goods row");
       app.tap(cell->addShopingCar());
       app.runUntilIdle();
     }},
    {"goods detail", "app/goods/detail_url",
     [](AppHarness& app) {
       launchSignedIn(app);
       auto detail = std::make_shared<catalogue::ShopingDetailsVC>();
       detail->setGoods_commonid("1");
       push(app, detail);
     }},
    {"favourites", "app/User/my_ollection",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<catalogue::CollectVC>());
     }},
    {"favourite deleted", "app/User/del_ollection",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<catalogue::CollectVC>());
       app.swipeDelete(0, 0);
       app.runUntilIdle();
     }},
    {"footprints", "app/User/my_footprint",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<catalogue::MyfootprintVC>());
     }},
    {"footprints cleared", "app/User/del_footprint",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<catalogue::MyfootprintVC>());
       app.tap("清空");
       app.runUntilIdle();
     }},
    {"user centre", "app/user/my_account",
     [](AppHarness& app) {
       launchSignedIn(app);
       app.tap("我的");
       app.runUntilIdle();
     }},
    {"order list", "app/User/my_order",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<shopping::AllShopVC>());
     }},
    {"order detail", "app/User/my_order_details",
     [](AppHarness& app) {
       launchSignedIn(app);
       auto detail = std::make_shared<shopping::OrderDetailsVC>();
       detail->setOrder_id("7100000001");
       push(app, detail);
     }},
    {"order confirmation", "app/goods/confirm", [](AppHarness& app) { openConfirmation(app); }},
    {"order placed", "app/order/index",
     [](AppHarness& app) {
       openConfirmation(app);
       app.tap("subMitClick:");
       app.runUntilIdle();
     }},
    {"cart", "app/cart/index",
     [](AppHarness& app) {
       launchSignedIn(app);
       selectTab(app, 2);
     }},
    {"feedback types", "app/Feedback/get_opiniontype",
     [](AppHarness& app) {
       launchSignedIn(app);
       push(app, std::make_shared<account::FeedBackVC>());
       app.tap("functionOfOpinion:");
       app.runUntilIdle();
     }},
};

// ---- Hostile answers -------------------------------------------------------------------------

using Response = FakeBackend::Response;

// Every value `depth` levels below the top (0: the answer itself) replaced by `with`.
Value replacedAt(const Value& v, int depth, const Value& with) {
  if (depth == 0) return with;
  if (!v.is_structured()) return v;
  Value out = v;
  for (auto& member : out) member = replacedAt(member, depth - 1, with);
  return out;
}

using ScalarChange = std::function<std::optional<Value>(const Value&)>;

// Every scalar that `change` accepts replaced by what it answers.
Value changedScalars(const Value& v, const ScalarChange& change) {
  if (v.is_structured()) {
    Value out = v;
    for (auto& member : out) member = changedScalars(member, change);
    return out;
  }
  auto changed = change(v);
  return changed ? *changed : v;
}

// The same below the envelope's "code", which keeps the answer accepted so its content is used
// (the rows that replace whole levels change "code" too).
Value changedContent(const Value& answer, const ScalarChange& change) {
  if (!answer.is_object()) return changedScalars(answer, change);
  Value out = answer;
  for (auto it = out.begin(); it != out.end(); ++it)
    if (it.key() != "code") it.value() = changedScalars(it.value(), change);
  return out;
}

// The text with `insert` at about its middle, between two whole characters.
std::string insertedInMiddle(const std::string& text, const std::string& insert) {
  size_t at = text.size() / 2;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return text.substr(0, at) + insert + text.substr(at);
}

bool isNumberText(const Value& v) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return false;
  for (char c : v.get_ref<const std::string&>())
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

std::string deepList(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

struct HostileAnswer {
  std::string name;
  // The hostile answer, made from the demo's answer for the same request.
  std::function<Response(const Value& real)> make;
};

std::vector<HostileAnswer> hostileAnswers() {
  std::vector<HostileAnswer> out;
  const std::vector<std::pair<const char*, Value>> wrongTypes = {
      {"an object", Value{{"hostile", 1}}},
      {"a list", Value{1, 2}},
      {"a text", "x"},
      {"1e308", 1e308},
      {"null", nullptr},
  };
  for (int depth = 0; depth <= 4; ++depth)
    for (const auto& [typeName, with] : wrongTypes)
      out.push_back({"every value at level " + std::to_string(depth) + " " + typeName,
                     [depth, with = with](const Value& real) { return Response(replacedAt(real, depth, with)); }});
  out.push_back({"every number 1e308", [](const Value& real) {
                   return Response(changedContent(real, [](const Value& v) -> std::optional<Value> {
                     if (v.is_number()) return Value(1e308);
                     return std::nullopt;
                   }));
                 }});
  out.push_back({"every number -1e308 and every number text 40 digits long", [](const Value& real) {
                   return Response(changedContent(real, [](const Value& v) -> std::optional<Value> {
                     if (v.is_number()) return Value(-1e308);
                     if (isNumberText(v)) return Value(std::string(40, '9'));
                     return std::nullopt;
                   }));
                 }});
  out.push_back({"control characters in every text", [](const Value& real) {
                   return Response(changedContent(real, [](const Value& v) -> std::optional<Value> {
                     if (!v.is_string()) return std::nullopt;
                     return Value(
                         insertedInMiddle(v.get_ref<const std::string&>(), "\x1b[2J\x1b]0;x\x07\r\n\t\x7f\xc2\x85"));
                   }));
                 }});
  out.push_back({"data nested 100000 levels", [](const Value& real) {
                   if (!real.is_object()) return Response::raw(200, deepList(100000), "application/json");
                   Value rest = real;
                   rest.erase("data");
                   std::string body = rest.dump();
                   body.pop_back();  // the closing brace
                   body += (rest.empty() ? "\"data\":" : ",\"data\":") + deepList(100000) + "}";
                   return Response::raw(200, body, "application/json");
                 }});
  out.push_back({"the first text inside data nested 100000 levels", [](const Value& real) {
                   // Marked in the value, then spliced into the text: the test never holds the deep value.
                   const std::string mark = "hostile-deep-mark";
                   bool marked = false;
                   Value changed = real;
                   if (changed.is_object() && changed.contains("data")) {
                     changed["data"] = changedScalars(changed["data"], [&](const Value& v) -> std::optional<Value> {
                       if (marked || !v.is_string()) return std::nullopt;
                       marked = true;
                       return Value(mark);
                     });
                   }
                   std::string body = changed.dump();
                   auto at = body.find("\"" + mark + "\"");
                   if (at != std::string::npos) body.replace(at, mark.size() + 2, deepList(100000));
                   return Response::raw(200, body, "application/json");
                 }});
  out.push_back({"a NUL byte after the answer", [](const Value& real) {
                   return Response::raw(200, real.dump() + std::string(1, '\0') + "{}", "application/json");
                 }});
  out.push_back({"a body over the cap", [](const Value& real) {
                   std::string body = real.dump();
                   body += std::string(kAnswerCap + 1 - std::min(body.size(), kAnswerCap), ' ');
                   return Response::raw(200, body, "application/json");
                 }});
  return out;
}

// ---- The checks ------------------------------------------------------------------------------

// What is wrong after the call met the hostile answer; empty when nothing is.
std::vector<std::string> problems(AppHarness& app) {
  std::vector<std::string> found;
  for (const auto& hud : app.window().overlays())
    if (hud->mode() == ui::ProgressHUD::Mode::Indeterminate) found.push_back("the busy overlay stays");

  auto& info = core::SaveInfo::shareSaveInfo();
  const Value token = info.token(), userId = info.user_id();
  const auto& account = demo::demoAccount();
  const bool none = token.is_null() && userId.is_null();
  const bool demoSignIn = token == account.token && sys::textValue(userId) == account.userId;
  if (!none && !demoSignIn) found.push_back("stored sign-in token " + token.dump() + ", user id " + userId.dump());
  const Value avatar = info.userImageUrl();
  if (!avatar.is_null() && !core::SaveInfo::isUsableAvatarUrl(avatar))
    found.push_back("stored avatar address " + avatar.dump());
  // A poisoned sign-in may be cleared again by a later "Hacker!" answer, but not before the calls
  // after it have carried it.
  for (const auto& r : app.requests()) {
    auto t = r.fields.find("token"), u = r.fields.find("user_id");
    if (t == r.fields.end() && u == r.fields.end()) continue;
    if (t == r.fields.end() || u == r.fields.end() || t->second != account.token || u->second != account.userId) {
      found.push_back(r.path + " carried a stored sign-in other than the demo account's");
      break;
    }
  }

  if (!app.screen()) found.push_back("no screen");
  try {
    const std::string outline = app.outline();
    if (outline.empty()) found.push_back("an empty outline");
    // The outline quotes texts, so an object shows as {\"hostile\":1}.
    for (const char* raw : {"hostile", "[1,2]"})
      if (outline.find(raw) != std::string::npos) found.push_back(std::string("shows ") + raw + " raw");
    app.advance(5);  // toasts hide, carousels turn, countdowns tick
    app.runUntilIdle();
    if (app.outline().empty()) found.push_back("an empty outline after 5 s");
  } catch (const std::exception& e) {
    found.push_back(std::string("the screen no longer works: ") + e.what());
  }
  return found;
}

void PrintTo(const ScreenCall& call, std::ostream* os) { *os << call.name << " (" << call.path << ")"; }

// One instance per screen call (each runs in its own process under ctest), each meeting every
// hostile answer in turn.
class HostileAnswerTest : public ::testing::TestWithParam<ScreenCall> {};

TEST_P(HostileAnswerTest, NoAnswerCrashesStallsOrPoisonsTheApp) {
  const ScreenCall& call = GetParam();
  {
    FakeBackend probe;
    demo::installDemo(probe);
    ASSERT_TRUE(probe.handlerFor(call.path)) << "the demo back end does not answer " << call.path;
  }
  for (const auto& hostile : hostileAnswers()) {
    AppHarness app;
    core::Config::shared().setMaxAnswerBytes(kAnswerCap);
    demo::installDemo(app.backend());
    auto real = app.backend().handlerFor(call.path);
    app.backend().on(call.path, [real, make = hostile.make](const FakeBackend::Request& r) {
      Response answer = real(r);
      Value parsed = sys::parseValue(answer.body);
      return parsed.is_discarded() ? answer : make(parsed);
    });
    std::vector<std::string> found;
    try {
      call.reach(app);
      if (app.requestsTo(call.path).empty()) found.push_back("the call was not sent");
    } catch (const std::exception& e) {
      found.push_back(std::string("reaching the call failed: ") + e.what());
    }
    for (auto& p : problems(app)) found.push_back(std::move(p));
    std::string all;
    for (const auto& p : found) all += "\n  - " + p;
    EXPECT_TRUE(found.empty()) << call.name << " (" << call.path << ") answered with " << hostile.name << ":" << all;
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenCalls, HostileAnswerTest, ::testing::ValuesIn(kCalls), [](const auto& info) {
  std::string name = info.param.name;
  for (auto& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
