/*
 * Adds helpers that build cart answers and reach into the cart screen. openCart sets the index
 * answer, selects tab 2, then forgets earlier requests and toasts, so each test sees only what it
 * causes. The cell and header helpers scroll their row or header to the top first so the table has
 * it to return.
 */
#pragma once
// Fixture of the cart tab tests: the demo back end with the demo account signed in; each test
// sets the cart answers it needs, then opens the cart tab.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../catalogue/CatalogueScreenTest.h"
#include "../logic/CartAnswers.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "shopping/ShoppingCartCell.h"
#include "shopping/ShoppingCartVC.h"

class CartScreenTest : public CatalogueScreenTest {
 public:
  using Goods = cartanswer::Goods;
  struct Store {
    std::string key;
    std::string name;
    std::vector<Goods> goods;
    // Totals used when a store does not set its own.
    std::string numTotal = "1";
    std::string priceTotal = "1.00";
  };

  // Each store becomes one entry under its key, so stores sharing a key leave only the last.
  static Value cartAnswer(const std::vector<Store>& stores) {
    Value cart = Value::object();
    for (const Store& s : stores) cart[s.key] = cartanswer::storeEntry(s.name, s.goods, s.numTotal, s.priceTotal);
    return cartanswer::answerWith(cart);
  }
  // An accepted answer whose data is an empty array.
  static Value okAnswer() { return Value{{"code", 1}, {"msg", "成功"}, {"data", Value::array()}}; }

 protected:
  void SetUp() override {
    demo::installDemo(app.backend());
    launchSignedIn(app);
  }

  // Opens the cart tab with this cart answer; the fetch answers.
  std::shared_ptr<shopping::ShoppingCartVC> openCart(const Value& answer) {
    app.backend().answer("app/cart/index", answer);
    return openCart();
  }
  std::shared_ptr<shopping::ShoppingCartVC> openCart() {
    selectTab(2);
    auto screen = app.screenAs<shopping::ShoppingCartVC>();
    // EXPECT rather than ASSERT: a null screen is still returned, with the outline showing what is
    // up.
    EXPECT_TRUE(screen) << app.outline();
    shoptest::forgetRequestsAndToasts(app);
    return screen;
  }

  void selectTab(size_t index) { shoptest::selectTab(app, index); }

  // The goods row's cell, brought on screen.
  std::shared_ptr<shopping::ShoppingCartCell> cell(const shopping::ShoppingCartVC& screen, int section, int row) {
    auto table = screen.shoppingTableView();
    const auto ip = ui::IndexPath::forRow(row, section);
    table->scrollToRowAtIndexPath(ip, ui::TableViewScrollPosition::Top, false);
    return std::dynamic_pointer_cast<shopping::ShoppingCartCell>(table->cellForRowAtIndexPath(ip));
  }
  void tapGoods(const shopping::ShoppingCartVC& screen, int section, int row) {
    app.tap(cell(screen, section, row)->rightButton());
  }
  // The store header's circle button.
  std::shared_ptr<ui::Button> storeCircle(const shopping::ShoppingCartVC& screen, int section) {
    auto table = screen.shoppingTableView();
    table->setContentOffset({0, table->rectForHeaderInSection(section).y()});
    auto header = table->headerViewForSection(section);
    // Null when the header is not built or holds no button; the first button subview is taken as
    // the circle.
    if (!header) return nullptr;
    for (const auto& v : header->subviews()) {
      if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) return b;
    }
    return nullptr;
  }
  // Label texts of direct subviews only, in subview order; labels nested deeper are not reached.
  static std::vector<std::string> headerTexts(ui::View& v) {
    std::vector<std::string> out;
    for (const auto& sub : v.subviews()) {
      if (auto l = std::dynamic_pointer_cast<ui::Label>(sub)) out.push_back(l->text());
    }
    return out;
  }
};
