#pragma once
// Fixture of the goods list, detail, favourites and footprints tests: the demo back end, the
// demo account signed in, the tab shell on screen; screens are pushed on the home tab's stack.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "testing/AppHarness.h"
#include "testing/demo/DemoBackend.h"

class GoodsScreenTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  void SetUp() override {
    demo::installDemo(app.backend());
    sys::UserDefaults::standard().setObject("CFBundleVersion", sys::Bundle::main().infoValue("CFBundleVersion"));
    const demo::DemoAccount& account = demo::demoAccount();
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(account.userId);
    info.setToken(account.token);
    info.setLoginName(account.phone);
    app.launch();
    app.runUntilIdle();
    app.backend().clearRequests();
    app.clearToasts();
  }

  // Pushes the screen on the current stack, as its opener does, and lets its first load answer.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
    auto nav = app.screen()->navigationController();
    EXPECT_TRUE(nav) << app.outline();
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    app.runUntilIdle();
    return screen;
  }

  // The fields a screen sent, without the sign-in and signature the request layer adds.
  static std::map<std::string, std::string> own(const shoptest::FakeBackend::Request& r) {
    auto fields = r.fields;
    fields.erase("mk");
    fields.erase("token");
    fields.erase("user_id");
    return fields;
  }
  std::vector<std::map<std::string, std::string>> sent(const std::string& path) const {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : app.requestsTo(path)) out.push_back(own(r));
    return out;
  }
  std::map<std::string, std::string> lastSent(const std::string& path) const {
    auto all = sent(path);
    return all.empty() ? std::map<std::string, std::string>{} : all.back();
  }

  static Value ok(const Value& data) { return Value{{"code", 1}, {"msg", ""}, {"data", data}}; }

  // Texts of the row's labels, top to bottom as the cell shows them.
  static std::vector<std::string> rowTexts(ui::TableView& table, int row) {
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    return cell ? cell->shownTexts() : std::vector<std::string>{};
  }
};
