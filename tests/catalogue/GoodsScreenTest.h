#pragma once
// Fixture of the goods list, detail, favourites and footprints tests: the demo back end, the
// demo account signed in, the tab shell on screen; screens are pushed on the home tab's stack.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueScreenTest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

class GoodsScreenTest : public CatalogueScreenTest {
 protected:
  void SetUp() override {
    demo::installDemo(app.backend());
    launchSignedIn(app);
    shoptest::forgetRequestsAndToasts(app);
  }

  // Pushes the screen on the current stack, as its opener does, and lets its first load answer.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
    return shoptest::openScreen(app, std::move(screen));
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
