#pragma once
// Fixture of the home page and categories tests: the demo back end with the demo account signed
// in; each test sets the answers it needs, then launches into the tab shell.
#include <memory>
#include <string>

#include "CatalogueScreenTest.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TestApi.h"

class HomeScreenTest : public CatalogueScreenTest {
 public:
  static Value ok(const Value& data) { return Value{{"code", 1}, {"msg", "成功"}, {"data", data}}; }
  static Value refused(const std::string& msg) { return Value{{"code", 0}, {"msg", msg}, {"data", Value::array()}}; }

  // A goods entry as the home and category answers carry it.
  static Value goods(int n, const std::string& stars = "4") {
    return Value{{"goods_id", std::to_string(n)},
                 {"goods_commonid", std::to_string(100000 + n)},
                 {"goods_name", "商品" + std::to_string(n)},
                 {"goods_price", std::to_string(n) + ".80"},
                 {"goods_salenum", std::to_string(n * 7)},
                 {"goods_jingle", "特价" + std::to_string(n)},
                 {"goods_image", "http://127.0.0.1:1/g" + std::to_string(n) + ".png"},
                 {"evaluation_good_star", stars}};
  }
  static Value goodsList(int first, int count) {
    Value list = Value::array();
    for (int n = first; n < first + count; ++n) list.push_back(goods(n));
    return list;
  }

 protected:
  void SetUp() override {
    app.setScreenSize(375, 667);
    demo::installDemo(app.backend());
  }

  // Signs the demo account in and starts the app; the home tab shows and its requests answer.
  void launchSignedIn() { launchSignedIn(app); }
  using CatalogueScreenTest::launchSignedIn;

  void selectTab(size_t index) { shoptest::selectTab(app, index); }
};
