#pragma once
// Fixture of the order screens: the demo back end, the demo account signed in, the tab shell on
// screen; answers of the order calls are set per test, screens are pushed as their openers do.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

class OrderScreenTest : public ::testing::Test {
 protected:
  using Fields = std::map<std::string, std::string>;
  shoptest::AppHarness app;

  void SetUp() override {
    demo::installDemo(app.backend());
    shoptest::launchSignedIn(app);
    shoptest::forgetRequestsAndToasts(app);
  }

  // Pushes the screen on the current stack with the tab bar hidden and lets its loads answer.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
    return shoptest::openScreen(app, std::move(screen));
  }

  // The fields a screen sent, without the sign-in and signature the request layer adds.
  static Fields own(const shoptest::FakeBackend::Request& r) { return shoptest::ownFields(r); }
  std::vector<Fields> sent(const std::string& path) const { return shoptest::sentFields(app, path); }

 public:
  // An order object of the list answer with `goods` goods, ids "1", "2", ... (demo catalogue goods,
  // so their pages open).
  static Value order(const std::string& paySn, const Value& state, int goods, const std::string& amount = "12.50") {
    Value lines = Value::array();
    for (int i = 1; i <= goods; ++i) {
      lines.push_back(Value{{"goods_id", std::to_string(i)},
                            {"goods_name", "商品" + std::to_string(i)},
                            {"goods_num", std::to_string(i)},
                            {"goods_image", "http://127.0.0.1:1/g" + std::to_string(i) + ".png"},
                            {"goods_price", "1.00"}});
    }
    return Value{{"order_id", paySn},
                 {"pay_sn", paySn},
                 {"order_state", state},
                 {"order_amount", amount},
                 {"add_time", "2026-12-01 08:00:00"},
                 {"order_goods", lines}};
  }
  static Value page(const std::vector<Value>& orders, const std::string& pageText = "1",
                    const std::string& pageAmount = "1") {
    Value list = Value::array();
    for (const auto& o : orders) list.push_back(o);
    return Value{{"code", 1}, {"msg", ""}, {"data", {{"page", pageText}, {"pageamount", pageAmount}, {"list", list}}}};
  }

 protected:
  static std::string labelText(const std::shared_ptr<ui::View>& root, const std::string& outlet) {
    auto label = root ? std::dynamic_pointer_cast<ui::Label>(root->viewWithOutletName(outlet)) : nullptr;
    return label ? label->text() : "<none>";
  }
};
