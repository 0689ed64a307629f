// The cart tab: loading and texts, totals, selection by goods, store and select-all, settlement,
// deletion by button and by swipe, quantities against stock, the empty cart, stale answers and
// the demo road from the goods list to the cart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CartScreenTest.h"
#include "catalogue/CompositeCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "logic/shopping/ShoppingCartModel.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/TextField.h"
#include "shell/LoginVC.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/ShoppingCartBackView.h"
#include "testing/ViewLookup.h"

namespace cart_screen_test {

using Fields = std::map<std::string, std::string>;
using shopping::ShoppingCartVC;

// The grey behind the cart screen, the table, each store header's top gap and each footer.
const ui::Color kCartGrey = ui::Color::fromRGB255(219, 223, 224);
// The bottom bar's colour while anything is selected; with nothing selected it turns grey.
const ui::Color kEditRed = ui::Color::fromRGB255(253, 80, 11);

// Two stores: 甲店 with goods 11 (33333.33 × 3, two options) and 12 (2.00 × 1), 乙店 with 13.
Value twoStores() {
  // A store is given as id, name, goods, item count and subtotal; a goods as cart id, price,
  // quantity, stock and options. The footer shows the answer's count and subtotal as sent:
  // 1234567.89, not 33333.33 × 3 + 2.00 = 100001.99.
  return CartScreenTest::cartAnswer(
      {{"1",
        "甲店",
        {{"11", "33333.33", "3", "10", {{"N1", "V1"}, {"N2", "V2"}}}, {"12", "2.00", "1"}},
        "4",
        "1234567.89"},
       {"2", "乙店", {{"13", "0.10", "3"}}, "3", "0.30"}});
}

class CartTest : public CartScreenTest {
 protected:
  // A circle's state is read from its image name, 选中 when selected and 未选中 when not.
  std::string circleOf(const ShoppingCartVC& s, int section, int row) {
    return cell(s, section, row)->rightButton()->image().name();
  }
  std::string storeCircleOf(const ShoppingCartVC& s, int section) { return storeCircle(s, section)->image().name(); }
  std::string totalText(const ShoppingCartVC& s) { return s.allMoneyPay()->text(); }
};

TEST_F(CartTest, OpeningTheTabFetchesTheCartAndShowsStoresRowsAndTexts) {
  // Tab 2 is the cart; opening it fetches once with the buyer id as the only own field.
  app.backend().answer("app/cart/index", twoStores());
  selectTab(2);
  auto screen = app.screenAs<ShoppingCartVC>();
  ASSERT_TRUE(screen) << app.outline();
  ASSERT_EQ(sent("app/cart/index"), (std::vector<Fields>{{{"buyer_id", demo::demoAccount().userId}}}));
  EXPECT_EQ(screen->title(), "购物车");
  EXPECT_EQ(screen->view()->backgroundColor(), kCartGrey);
  EXPECT_EQ(screen->rightNarBtn()->title(), "编辑");
  EXPECT_FALSE(screen->rightNarBtn()->isHidden());
  EXPECT_EQ(screen->rightNarBtn()->frame(), ui::Rect(0, 0, 50, 30));
  ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->customView(), screen->rightNarBtn());
  EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
  // Before any edit the settlement bar shows, while the edit bar and the empty-cart view are
  // hidden.
  EXPECT_FALSE(screen->AllView()->isHidden());
  EXPECT_TRUE(screen->bottmView()->isHidden());
  EXPECT_TRUE(screen->shopBackView()->isHidden());
  // The untouched total shows no yuan suffix; once the selection changes it does.
  EXPECT_EQ(totalText(*screen), "合计:\uFFE50.00");

  auto table = screen->shoppingTableView();
  EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
  // On the 320 × 568 screen the table is 568 − 64 − 49 − 56 = 399 high.
  EXPECT_EQ(table->frame(), ui::Rect(0, 64, 320, 568 - 64 - 49 - 56));
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  auto header = table->headerViewForSection(0);
  ASSERT_TRUE(header);
  EXPECT_EQ(headerTexts(*header), (std::vector<std::string>{"甲店"}));
  auto footer = table->footerViewForSection(0);
  ASSERT_TRUE(footer);
  EXPECT_EQ(headerTexts(*footer), (std::vector<std::string>{"小计(共4件):\uFFE51234567.89"}));

  auto row = cell(*screen, 0, 0);
  EXPECT_EQ(row->contentLabel()->text(), "商品11");
  EXPECT_EQ(row->shopMoney()->text(), "\uFFE533333.33");
  EXPECT_EQ(row->numberBtn()->title(), "3");
  // Each option reads name:value followed by ten spaces; goods without options show an empty text.
  EXPECT_EQ(row->shopDetailContent()->text(), "N1:V1          N2:V2          ");
  EXPECT_EQ(row->goodsImageViewHeight.constant, 80);
  EXPECT_EQ(row->rightButton()->imageEdgeInsets(), (ui::EdgeInsets{-15, -15, -15, -15}));
  EXPECT_EQ(cell(*screen, 0, 1)->shopDetailContent()->text(), "");

  // Selecting a row asks for the goods' detail URL and pushes the detail screen with the bottom
  // bar hidden.
  app.backend().answer(
      "app/goods/detail_url",
      Value{{"code", 1},
            {"msg", ""},
            {"data", {{"goods_detail_url", app.backend().host() + "/demo/goods/detail?goods_id=1&super_key=1"}}}});
  app.selectRow(0, 1);
  app.runUntilIdle();
  auto detail = app.screenAs<catalogue::ShopingDetailsVC>();
  ASSERT_TRUE(detail) << app.outline();
  EXPECT_EQ(detail->goods_commonid(), "912");
  EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

TEST_F(CartTest, HeaderFooterAndRowsKeepTheirLayoutAndColours) {
  // Goods 20 to 26 are given only an id, so the store has eight rows and only the first has
  // options.
  std::vector<Goods> goods = {{"11", "1.00", "1", "9", {{"N1", "V1"}}}};
  for (int i = 0; i < 7; ++i) goods.push_back({std::to_string(20 + i)});
  auto screen = openCart(cartAnswer({{"1", "甲店", goods, "8", "8.00"}}));
  auto table = screen->shoppingTableView();
  EXPECT_EQ(table->backgroundColor(), kCartGrey);
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 45);
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 145);

  auto header = table->headerViewForSection(0);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().size, (ui::Size{320, 45}));
  EXPECT_EQ(header->backgroundColor(), ui::Color::white());
  // Four subviews: the 5-high grey gap, the shop icon, the store's circle button wired to
  // rightBtnClick: and the store name.
  ASSERT_EQ(header->subviews().size(), 4u);
  auto gap = shoptest::findFill(*header, kCartGrey);
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->frame(), ui::Rect(0, 0, 320, 5));
  auto shop = shoptest::findImage(*header, "店铺");
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->image().name(), "店铺");
  EXPECT_EQ(shop->frame().origin, (ui::Point{40, 18}));
  auto circle = storeCircle(*screen, 0);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->frame(), ui::Rect(0, 8, 40, 35));
  EXPECT_EQ(circle->actionsForEvents(ui::ControlEvent::TouchUpInside), (std::vector<std::string>{"rightBtnClick:"}));
  auto name = shoptest::findLabel(*header, "甲店");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->frame(), ui::Rect(63, 11, 320 - 85, 30));
  EXPECT_EQ(name->font(), ui::Font::systemFont(14));
  EXPECT_EQ(name->textColor(), ui::Color::fromRGB255(99, 100, 101));

  auto first = cell(*screen, 0, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->reuseIdentifier(), "ShoppingCartCell");
  EXPECT_EQ(ui::ImageLoader::placeholderName(*first->goodsImageView()), "商品默认图");
  EXPECT_TRUE(first->goodsImageView()->clipsToBounds());
  EXPECT_EQ(first->goodsImageView()->layer().cornerRadius, 3);
  EXPECT_EQ(first->shopDetailContent()->text(), "N1:V1          ");
  // Scrolled to the end, the cell that showed the first goods shows one without options.
  cell(*screen, 0, 7);
  auto reused = table->indexPathForCell(first);
  ASSERT_TRUE(reused) << "the first row's cell is reused further down";
  EXPECT_NE(reused->row, 0);
  // Row r shows goods 20 + r − 1 because row 0 holds goods 11; the reused cell also drops the old
  // options text.
  EXPECT_EQ(first->contentLabel()->text(), "商品" + std::to_string(20 + reused->row - 1));
  EXPECT_EQ(first->shopDetailContent()->text(), "");

  // The footer follows the last row.
  auto footer = table->footerViewForSection(0);
  ASSERT_TRUE(footer);
  EXPECT_EQ(footer->frame().size, (ui::Size{320, 12}));
  EXPECT_EQ(footer->backgroundColor(), kCartGrey);
  auto subtotal = shoptest::findKind<ui::Label>(*footer);
  ASSERT_TRUE(subtotal);
  EXPECT_EQ(subtotal->frame(), ui::Rect(0, 3, 315, 10));
  EXPECT_EQ(subtotal->font(), ui::Font::systemFont(10));
  EXPECT_EQ(subtotal->textColor(), ui::Color::fromRGB255(249, 147, 73));
  EXPECT_EQ(subtotal->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(subtotal->text(), "小计(共8件):\uFFE58.00");
}

TEST_F(CartTest, TotalFollowsEverySelectionChangeExactly) {
  auto screen = openCart(twoStores());
  struct Step {
    const char* tap;  // "goods": a goods circle, "store": a store circle, "all": the settlement bar's select-all
    int section, row;
    std::string total;
    bool red;
  };
  // With 11 at 33333.33 × 3 = 99999.99, 12 at 2.00 and 乙店 at 0.10 × 3 = 0.30: 99999.99, +2.00 =
  // 100001.99, −99999.99 = 2.00, +0.30 = 2.30, −2.00 = 0.30, −0.30 = 0.00, and select-all 99999.99
  // + 2.00 + 0.30 = 100002.29; the bar is grey only at zero.
  const Step steps[] = {
      {"goods", 0, 0, "合计:\uFFE599999.99元", true}, {"goods", 0, 1, "合计:\uFFE5100001.99元", true},
      {"goods", 0, 0, "合计:\uFFE52.00元", true},     {"store", 1, 0, "合计:\uFFE52.30元", true},
      {"goods", 0, 1, "合计:\uFFE50.30元", true},     {"store", 1, 0, "合计:\uFFE50.00元", false},
      {"all", 0, 0, "合计:\uFFE5100002.29元", true},  {"all", 0, 0, "合计:\uFFE50.00元", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.tap) + " " + std::to_string(s.section) + "." + std::to_string(s.row));
    if (std::string(s.tap) == "goods") tapGoods(*screen, s.section, s.row);
    if (std::string(s.tap) == "store") app.tap(storeCircle(*screen, s.section));
    if (std::string(s.tap) == "all") app.tap("allFutureButton:");
    EXPECT_EQ(totalText(*screen), s.total);
    EXPECT_EQ(screen->bottmView()->backgroundColor(), s.red ? kEditRed : ui::Color::grey());
  }
  // Taps only change the selection; no step sends a request.
  EXPECT_TRUE(app.requests().empty()) << "selection never fetches";
}

TEST_F(CartTest, SelectionMovesStoresAndBothSelectAllBars) {
  auto screen = openCart(twoStores());
  auto bars = [&] {
    return screen->bootmAllImageView()->image().name() + "/" + screen->bootmDeleteImageView()->image().name();
  };
  // A store's circle turns on only when all its goods are selected, and both select-all images
  // only when every store is; deselecting one goods turns off its store and both images.
  tapGoods(*screen, 0, 0);
  EXPECT_EQ(circleOf(*screen, 0, 0), "选中");
  EXPECT_EQ(storeCircleOf(*screen, 0), "未选中");
  tapGoods(*screen, 0, 1);
  EXPECT_EQ(storeCircleOf(*screen, 0), "选中");
  EXPECT_EQ(bars(), "未选中/未选中");
  app.tap(storeCircle(*screen, 1));
  EXPECT_EQ(circleOf(*screen, 1, 0), "选中");
  EXPECT_EQ(bars(), "选中/选中");
  EXPECT_TRUE(screen->cart().allPayClick());
  EXPECT_TRUE(screen->cart().allClick());
  tapGoods(*screen, 1, 0);
  EXPECT_EQ(storeCircleOf(*screen, 1), "未选中");
  EXPECT_EQ(bars(), "未选中/未选中");

  // Select-all from the settlement bar, then clear from the edit bar.
  app.tap("allFutureButton:");
  EXPECT_EQ(bars(), "选中/选中");
  // Selected ids come in store order, each followed by a comma.
  EXPECT_EQ(screen->cart().collectCartIds(), "11,12,13,");
  EXPECT_EQ(screen->allShopButton()->title(), "全选");
  // The edit button switches the title and swaps the settlement bar for the edit bar; its
  // select-all clears a full selection.
  app.tap("rightNarBtn");
  EXPECT_EQ(screen->rightNarBtn()->title(), "完成");
  EXPECT_FALSE(screen->bottmView()->isHidden());
  EXPECT_TRUE(screen->AllView()->isHidden());
  app.tap("allDeleteClick:");
  EXPECT_EQ(bars(), "未选中/未选中");
  EXPECT_EQ(circleOf(*screen, 0, 1), "未选中");
  EXPECT_EQ(storeCircleOf(*screen, 0), "未选中");
  EXPECT_EQ(screen->cart().collectCartIds(), "");
  app.tap("rightNarBtn");
  EXPECT_EQ(screen->rightNarBtn()->title(), "编辑");
  EXPECT_TRUE(screen->bottmView()->isHidden());
  EXPECT_FALSE(screen->AllView()->isHidden());

  // Leaving the tab and coming back fetches again and clears the selection.
  tapGoods(*screen, 0, 0);
  // Leaving the tab and coming back fetches the cart again and starts with nothing selected and a
  // zero total.
  selectTab(0);
  selectTab(2);
  EXPECT_EQ(app.requestsTo("app/cart/index").size(), 1u);
  EXPECT_EQ(screen->cart().collectCartIds(), "");
  EXPECT_EQ(circleOf(*screen, 0, 0), "未选中");
  EXPECT_EQ(totalText(*screen), "合计:\uFFE50.00");
}

TEST_F(CartTest, SettlementHandsTheSelectedCartIdsInStoreOrder) {
  auto screen = openCart(cartAnswer({{"1", "甲店", {{"11"}, {"14"}}}, {"2", "乙店", {{"12"}}}}));
  app.tap("settlementButton:");
  // Settling with nothing selected toasts and stays on the cart.
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"请选择商品"}));
  EXPECT_EQ(app.screen(), screen);

  // 乙店's goods is tapped before 甲店's, yet the ids go out as 11,12, in store order, and only cart
  // ids reach the order screen.
  tapGoods(*screen, 1, 0);
  tapGoods(*screen, 0, 0);
  app.tap("settlementButton:");
  auto confirm = app.screenAs<shopping::ConfirmorderVC>();
  ASSERT_TRUE(confirm) << app.outline();
  EXPECT_EQ(confirm->cartIds(), "11,12,");
  EXPECT_EQ(confirm->orderIds(), "");
  EXPECT_EQ(confirm->goodsIds(), "");
  EXPECT_EQ(confirm->goodsNum(), "");
  EXPECT_EQ(confirm->pay_sn(), "");
  EXPECT_TRUE(confirm->hidesBottomBarWhenPushed());
  EXPECT_EQ(screen->cartIds(), "11,12,");
}

TEST_F(CartTest, DeleteButtonSendsTheSelectedIdsFormEncodedAndFetchesAgain) {
  auto screen = openCart(cartAnswer({{"1", "甲店", {{"11"}, {"14"}}}, {"2", "乙店", {{"12"}}}}));
  app.tap("rightNarBtn");
  // Deleting with nothing selected toasts and sends nothing.
  app.tap("deleteClick:");
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"请选择要删除的商品"}));
  EXPECT_TRUE(app.requests().empty());

  struct Case {
    Value answer;
    std::vector<std::string> toasts;
    size_t fetches;
  };
  // The refusal comes first: it keeps the selection, so the second case sends the same ids without
  // tapping again; only success fetches the cart.
  const Case cases[] = {
      {Value{{"code", 0}, {"msg", "不行"}}, {"数据删除失败，请稍后再试"}, 0},
      {okAnswer(), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    app.backend().clearRequests();
    app.clearToasts();
    app.backend().answer("app/cart/del", c.answer);
    if (screen->cart().collectCartIds().empty()) {
      tapGoods(*screen, 1, 0);
      tapGoods(*screen, 0, 0);
    }
    app.tap("deleteClick:");
    app.runUntilIdle();
    auto dels = app.requestsTo("app/cart/del");
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ(own(dels[0]), (Fields{{"cart_ids", "11,12,"}}));
    // The body is form-encoded, so each comma travels as %2C.
    EXPECT_THAT(dels[0].body, ::testing::HasSubstr("cart_ids=11%2C12%2C"));
    // The screen keeps the deleted ids one per entry, each with its trailing comma.
    EXPECT_EQ(screen->mutDataArray(), (std::vector<std::string>{"11,", "12,"}));
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.requestsTo("app/cart/index").size(), c.fetches);
  }
  // The fetch shows the settlement bar and keeps edit mode.
  EXPECT_FALSE(screen->AllView()->isHidden());
  EXPECT_FALSE(screen->bottmView()->isHidden());
  EXPECT_EQ(screen->rightNarBtn()->title(), "完成");
  EXPECT_EQ(screen->cart().collectCartIds(), "");
}

TEST_F(CartTest, PlusAndMinusAgainstStock) {
  // 11: 5 of 5; 12: 2 of 9; 13: 1 of 9; 14: 7 of a stock of 3.
  auto screen = openCart(cartAnswer(
      {{"1",
        "甲店",
        {{"11", "1.00", "5", "5"}, {"12", "1.00", "2", "9"}, {"13", "1.00", "1", "9"}, {"14", "1.00", "7", "3"}}}}));
  app.backend().answer("app/cart/edit_cart_num", okAnswer());
  struct Case {
    int row;
    bool plus;
    std::string sent;  // "" when nothing is sent
    std::vector<std::string> toasts;
  };
  // Plus stops at stock with a toast; minus from 7 of a stock of 3 still sends 6. Each accepted
  // change fetches the cart, which answers the same cart again, so row 1 is back at 2 and its
  // minus sends 1. At a quantity of 1 minus does nothing, not even a toast.
  const Case cases[] = {
      {0, true, "", {"抱歉哦、没那么多库存"}}, {1, true, "3", {}}, {1, false, "1", {}}, {3, false, "6", {}},
      {3, true, "", {"抱歉哦、没那么多库存"}}, {2, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + (c.plus ? " plus" : " minus"));
    app.backend().clearRequests();
    app.clearToasts();
    auto row = cell(*screen, 0, c.row);
    app.tap(c.plus ? row->addButton() : row->reductionButton());
    app.runUntilIdle();
    const auto edits = sent("app/cart/edit_cart_num");
    if (c.sent.empty()) {
      EXPECT_TRUE(edits.empty());
      EXPECT_TRUE(app.requestsTo("app/cart/index").empty());
    } else {
      EXPECT_EQ(edits, (std::vector<Fields>{{{"cart_id", std::to_string(11 + c.row)}, {"goods_num", c.sent}}}));
      EXPECT_EQ(app.requestsTo("app/cart/index").size(), 1u);
    }
    EXPECT_EQ(app.toastTexts(), c.toasts);
  }
  // The minus button at quantity 1 ignores touches and shows the pressed image; at 2 it shows the
  // normal one.
  auto one = cell(*screen, 0, 2)->reductionButton();
  EXPECT_FALSE(one->isUserInteractionEnabled());
  EXPECT_EQ(one->backgroundImage().name(), "数量选择_点击1.png");
  EXPECT_EQ(cell(*screen, 0, 1)->reductionButton()->backgroundImage().name(), "数量选择1.png");

  // A successful change fetches the cart, which clears the selection.
  tapGoods(*screen, 0, 0);
  app.tap(cell(*screen, 0, 1)->addButton());
  app.runUntilIdle();
  EXPECT_EQ(screen->cart().collectCartIds(), "");
  EXPECT_EQ(circleOf(*screen, 0, 0), "未选中");

  // A refused change shows the message, fetches nothing and keeps the selection.
  app.backend().clearRequests();
  app.clearToasts();
  // A refused change shows the answer's own msg, fetches nothing, keeps the selection and leaves
  // the quantity at 2.
  app.backend().answer("app/cart/edit_cart_num", Value{{"code", 0}, {"msg", "库存已变化"}});
  tapGoods(*screen, 0, 0);
  app.tap(cell(*screen, 0, 1)->addButton());
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"库存已变化"}));
  EXPECT_TRUE(app.requestsTo("app/cart/index").empty());
  EXPECT_EQ(screen->cart().collectCartIds(), "11,");
  EXPECT_EQ(cell(*screen, 0, 1)->numberBtn()->title(), "2");
}

TEST_F(CartTest, QuantityDialogSendsOnlyAWholeNumberFromOneToTheStock) {
  auto screen = openCart(cartAnswer({{"1", "甲店", {{"11", "1.00", "2", "9"}}}}));
  app.backend().answer("app/cart/edit_cart_num", okAnswer());
  struct Case {
    std::string typed;
    std::string sent;
    std::vector<std::string> toasts;
  };
  // The typed text is trimmed, so " 4 " sends 4; 9 equals the stock and is sent, 10 is over it,
  // and zero, negative, empty, letters or a fraction are refused.
  const Case cases[] = {
      {"3", "3", {}},
      {" 4 ", "4", {}},
      {"9", "9", {}},
      {"10", "", {"抱歉哦、没那么多库存"}},
      {"0", "", {"请输入正确的购买数量"}},
      {"-1", "", {"请输入正确的购买数量"}},
      {"", "", {"请输入正确的购买数量"}},
      {"abc", "", {"请输入正确的购买数量"}},
      {"2.5", "", {"请输入正确的购买数量"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    app.backend().clearRequests();
    app.clearToasts();
    auto number = cell(*screen, 0, 0)->numberBtn();
    app.tap(number);
    auto shown = ui::test::dialogs(app.window());
    ASSERT_EQ(shown.size(), 1u) << app.outline();
    EXPECT_EQ(shown[0].kind, "Alert");
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[0].message, "请输入要购买的数量");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"取消", "确定"}));
    ASSERT_EQ(shown[0].fields.size(), 1u);
    EXPECT_EQ(shown[0].fields[0]->placeholder(), "库存量为9");
    // While the dialog is open the screen holds the row's cart id and its stock.
    EXPECT_EQ(screen->cart_ids(), "11");
    EXPECT_EQ(screen->shopAllNum(), 9);
    if (!c.typed.empty()) ui::test::typeText(*shown[0].fields[0], c.typed);
    app.alertAction("确定");
    app.runUntilIdle();
    const auto edits = sent("app/cart/edit_cart_num");
    if (c.sent.empty()) {
      EXPECT_TRUE(edits.empty());
    } else {
      EXPECT_EQ(edits, (std::vector<Fields>{{{"cart_id", "11"}, {"goods_num", c.sent}}}));
      EXPECT_EQ(app.requestsTo("app/cart/index").size(), 1u);
    }
    EXPECT_EQ(app.toastTexts(), c.toasts);
  }
  app.backend().clearRequests();
  // Cancel sends nothing.
  app.tap(cell(*screen, 0, 0)->numberBtn());
  app.alertAction("取消");
  app.runUntilIdle();
  EXPECT_TRUE(app.requests().empty());
}

TEST_F(CartTest, RowTagsNameTheirRow) {
  std::vector<Goods> six;
  for (int i = 0; i < 6; ++i) six.push_back({std::to_string(30 + i), "1.00", "2", "9"});
  auto screen = openCart(cartAnswer({{"1", "甲店", {{"11"}}}, {"2", "乙店", {{"21"}}}, {"3", "丙店", six}}));
  auto row = cell(*screen, 2, 5);
  ASSERT_TRUE(row);
  // For section 2, row 5: plus and minus are tagged 2 × 1000 + 5 = 2005, the quantity button 2 ×
  // 10000 + 5 = 20005, and the goods circle and the store circle carry the section, 2.
  EXPECT_EQ(row->addButton()->tag(), 2005);
  EXPECT_EQ(row->reductionButton()->tag(), 2005);
  EXPECT_EQ(row->numberBtn()->tag(), 20005);
  EXPECT_EQ(row->rightButton()->tag(), 2);
  EXPECT_EQ(storeCircle(*screen, 2)->tag(), 2);
  app.backend().answer("app/cart/edit_cart_num", okAnswer());
  app.tap(cell(*screen, 2, 5)->reductionButton());
  app.runUntilIdle();
  // The minus on that row sends cart 35, goods 30 + 5, at 2 − 1 = 1.
  EXPECT_EQ(sent("app/cart/edit_cart_num"), (std::vector<Fields>{{{"cart_id", "35"}, {"goods_num", "1"}}}));
}

TEST_F(CartTest, RowsPastTheTagRangeStillActOnThemselves) {
  std::vector<Goods> many;
  // 1001 goods: row 1000 would be tagged 1000, the same as section 1 row 0, so its buttons get −1.
  for (int i = 0; i < 1001; ++i) many.push_back({std::to_string(5000 + i), "1.00", "2", "9"});
  auto screen = openCart(cartAnswer({{"1", "甲店", many}, {"2", "乙店", {{"77", "1.00", "2", "9"}}}}));
  app.backend().answer("app/cart/edit_cart_num", okAnswer());
  auto last = cell(*screen, 0, 1000);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->addButton()->tag(), -1);
  app.tap(last->addButton());
  app.runUntilIdle();
  app.tap(cell(*screen, 1, 0)->addButton());  // tag 1000
  app.runUntilIdle();
  // Each tap still acts on its own row: cart 5000 + 1000 = 6000 and cart 77, each from 2 to 3.
  EXPECT_EQ(sent("app/cart/edit_cart_num"),
            (std::vector<Fields>{{{"cart_id", "6000"}, {"goods_num", "3"}}, {{"cart_id", "77"}, {"goods_num", "3"}}}));
}

TEST_F(CartTest, SwipeDeletingAStoresOnlyGoodsRemovesItsSectionAtOnce) {
  auto before = cartAnswer({{"1", "甲店", {{"11"}, {"12"}}}, {"2", "乙店", {{"13"}}}, {"3", "丙店", {{"14"}}}});
  auto after = cartAnswer({{"1", "甲店", {{"11"}, {"12"}}}, {"3", "丙店", {{"14"}}}});
  auto screen = openCart(before);
  auto table = screen->shoppingTableView();

  // A refused deletion changes nothing and fetches nothing.
  app.backend().answer("app/cart/del", Value{{"code", 0}, {"msg", "不行"}});
  app.swipeDelete(1, 0);
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"数据删除失败，请稍后再试"}));
  EXPECT_TRUE(app.requestsTo("app/cart/index").empty());
  EXPECT_EQ(table->numberOfSections(), 3);
  app.backend().clearRequests();
  app.clearToasts();

  // The fetch after the deletion waits: the store's section is gone before it answers.
  app.backend().answer("app/cart/del", okAnswer());
  app.backend().answer("app/cart/index", after);
  // The fetch after the deletion is held, so the table can be checked between the deletion and its
  // answer.
  app.backend().hold("app/cart/index");
  tapGoods(*screen, 0, 0);
  tapGoods(*screen, 0, 1);
  app.swipeDelete(1, 0);
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/cart/index"), 1);
  // Deleting 乙店's only goods removes its section at once; 丙店 moves to section 1 with its header
  // and footer, and the cart id is sent alone with no trailing comma.
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_FALSE(screen->isOnly());
  EXPECT_EQ(sent("app/cart/del"), (std::vector<Fields>{{{"cart_ids", "13"}}}));
  EXPECT_EQ(headerTexts(*table->headerViewForSection(1)), (std::vector<std::string>{"丙店"}));
  EXPECT_EQ(headerTexts(*table->footerViewForSection(1)), (std::vector<std::string>{"小计(共1件):\uFFE51.00"}));
  EXPECT_EQ(screen->cart().goodsAt(1, 0)->cart_id, "14");
  // The section states move with the sections, so 甲店's fully selected state stays at the front.
  EXPECT_EQ(screen->cart().sectionStateArray(), (std::vector<std::string>{"2", "1"}));
  app.backend().release("app/cart/index");
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/cart/index").size(), 1u);
  // When the held fetch answers, the selection is gone.
  EXPECT_EQ(screen->cart().collectCartIds(), "") << "the fetch starts with nothing selected";

  // One of two goods: the store stays with its state until the fetch answers.
  app.backend().clearRequests();
  app.backend().hold("app/cart/index");
  tapGoods(*screen, 0, 0);
  tapGoods(*screen, 0, 1);
  // Deleting one of 甲店's two goods removes only that row; the store keeps its state and the
  // remaining circle stays selected until the fetch answers.
  app.swipeDelete(0, 1);
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/cart/index"), 1);
  ASSERT_EQ(table->numberOfRowsInSection(0), 1);
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(screen->cart().sectionStateArray()[0], "2");
  EXPECT_EQ(circleOf(*screen, 0, 0), "选中");
  EXPECT_EQ(sent("app/cart/del"), (std::vector<Fields>{{{"cart_ids", "12"}}}));
  app.backend().release("app/cart/index");
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/cart/index").size(), 1u);
}

TEST_F(CartTest, DeletingEverythingShowsTheEmptyViewWhoseButtonOpensTheHomeTab) {
  auto screen = openCart(twoStores());
  // Edit mode: select everything and delete it; the fetch finds the cart empty.
  app.tap("rightNarBtn");
  app.tap("allDeleteClick:");
  app.backend().answer("app/cart/del", okAnswer());
  app.backend().answer("app/cart/index", Value{{"code", 1}, {"msg", ""}, {"data", {{"cart", Value::array()}}}});
  app.tap("deleteClick:");
  app.runUntilIdle();
  // Select-all in edit mode sends every id with trailing commas; the fetch answers an empty cart
  // list.
  EXPECT_EQ(sent("app/cart/del"), (std::vector<Fields>{{{"cart_ids", "11,12,13,"}}}));
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"暂时还没有购物"}));
  // The empty view takes the table's frame; the edit button is hidden and back to its first title,
  // both bars hide, and the background turns white.
  EXPECT_FALSE(screen->shopBackView()->isHidden());
  EXPECT_EQ(screen->shopBackView()->frame(), screen->shoppingTableView()->frame());
  EXPECT_TRUE(screen->rightNarBtn()->isHidden());
  EXPECT_EQ(screen->rightNarBtn()->title(), "编辑");
  EXPECT_TRUE(screen->AllView()->isHidden());
  EXPECT_TRUE(screen->bottmView()->isHidden());
  EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::white());
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 0);
  EXPECT_EQ(totalText(*screen), "合计:\uFFE50.00元");

  // The empty view's button selects the home tab, index 0.
  app.tap("goLookButton");
  auto tabs = app.screen()->tabBarController();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(CartTest, RefusedOrFailedFetchKeepsTheCartAndAnOlderAnswerIsDropped) {
  auto screen = openCart(twoStores());
  auto header = screen->shoppingTableView()->refreshHeader();
  // A refused fetch toasts the answer's msg, keeps the two stores and ends the pull-down refresh.
  app.backend().answer("app/cart/index", Value{{"code", 0}, {"msg", "服务繁忙"}});
  app.pullDown();
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务繁忙"}));
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 2);
  EXPECT_EQ(header->state(), ui::RefreshState::Idle);

  // A transport failure: the request layer's toast, the cart as it was.
  app.clearToasts();
  // A server error yields one toast, the cart stays as it was and the refresh ends.
  app.backend().setFault("app/cart/index", shoptest::FakeBackend::Fault::ServerError);
  app.pullDown();
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts().size(), 1u);
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 2);
  EXPECT_EQ(header->state(), ui::RefreshState::Idle);
  app.backend().clearFaults();

  // The first fetch waits; a newer one answers first; the older answer changes nothing.
  app.backend().clearRequests();
  app.backend().answer("app/cart/index", CartScreenTest::cartAnswer({{"9", "旧店", {{"91"}}}}));
  app.backend().hold("app/cart/index");
  app.pullDown();
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/cart/index"), 1);
  app.backend().answer("app/cart/index", CartScreenTest::cartAnswer({{"8", "新店", {{"81"}}}}));
  // Leaving and returning sends a newer fetch that answers while the first is still held.
  selectTab(0);
  selectTab(2);
  ASSERT_EQ(screen->cart().storeName(0), "新店");
  app.backend().release("app/cart/index");
  app.runUntilIdle();
  // Both fetches were sent, yet the older answer leaves the newer cart of one store in place.
  EXPECT_EQ(app.requestsTo("app/cart/index").size(), 2u);
  EXPECT_EQ(screen->cart().storeName(0), "新店");
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 1);
  EXPECT_EQ(screen->shoppingTableView()->refreshHeader()->state(), ui::RefreshState::Idle);
}

TEST_F(CartTest, WithoutNetworkNothingIsSent) {
  auto screen = openCart(twoStores());
  app.setReachable(false);
  app.runUntilIdle();
  app.clearToasts();
  app.backend().clearRequests();
  // Offline, the pull-down ends at once; the pull, the plus and the delete each show the
  // no-response toast, three in all, while the selection tap shows none and nothing is sent.
  app.pullDown();
  app.runUntilIdle();
  EXPECT_EQ(screen->shoppingTableView()->refreshHeader()->state(), ui::RefreshState::Idle);
  app.tap(cell(*screen, 0, 1)->addButton());
  tapGoods(*screen, 0, 0);
  app.tap("rightNarBtn");
  app.tap("deleteClick:");
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>(3, "服务器无响应，请稍后重试")));
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 2);
}

TEST_F(CartTest, HackerAnswerLeadsToTheLoginAndEndsTheRefresh) {
  auto screen = openCart(twoStores());
  // A Hacker! answer opens the login screen, still ends the refresh and leaves the cart shown.
  app.backend().answer("app/cart/index", Value{{"code", 0}, {"msg", "Hacker!"}});
  app.pullDown();
  app.runUntilIdle();
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_EQ(screen->shoppingTableView()->refreshHeader()->state(), ui::RefreshState::Idle);
  EXPECT_EQ(screen->shoppingTableView()->numberOfSections(), 2);
}

TEST_F(CartTest, GoodsAddedFromTheGoodsListShowInTheDemoCart) {
  // With no answer given the cart comes from the demo back end, which has at least two stores.
  auto start = openCart();  // the demo cart
  const auto stores = start->cart().storeCount();
  ASSERT_GE(stores, 2u);
  size_t rows = 0;
  for (size_t s = 0; s < stores; ++s) rows += start->cart().rowCount(s);

  selectTab(0);
  auto list = std::make_shared<catalogue::CompositeVC>();
  list->setGc_id("32");  // 纸品家清: goods 14 and 15, not in the demo cart
  list->setHidesBottomBarWhenPushed(true);
  app.screen()->navigationController()->pushViewController(list, false);
  app.runUntilIdle();
  auto goodsRow = std::dynamic_pointer_cast<catalogue::CompositeCell>(
      list->compositeTab()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(goodsRow) << app.outline();
  const std::string name = goodsRow->goods_name()->text();
  // The same goods is added twice from the list before going back.
  app.tap(goodsRow->addShopingCar());
  app.runUntilIdle();
  app.tap(goodsRow->addShopingCar());
  app.runUntilIdle();
  app.tap("backButton");

  auto screen = openCart();
  size_t after = 0;
  for (size_t s = 0; s < screen->cart().storeCount(); ++s) after += screen->cart().rowCount(s);
  // The two adds give one new row, not two, and that row's quantity is 2.
  EXPECT_EQ(after, rows + 1);
  auto at = [&]() -> const shopping::ShoppingCartModel* {
    for (size_t s = 0; s < screen->cart().storeCount(); ++s)
      for (size_t r = 0; r < screen->cart().rowCount(s); ++r)
        if (screen->cart().goodsAt(s, r)->goods_name == name) return screen->cart().goodsAt(s, r);
    return nullptr;
  }();
  ASSERT_TRUE(at) << name;
  EXPECT_EQ(at->goods_num, "2");
}

}  // namespace cart_screen_test
