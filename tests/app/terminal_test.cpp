// The terminal front end apart from its input and output: when a screen is printed, what a tap
// on a text reaches, what acts on a paged screen, typing into a dialog's field, deleting a row by
// a swipe, picking a picture for the image picker, and the printed screen (toasts once, control
// characters escaped).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "account/AboutUsVC.h"
#include "app/Commands.h"
#include "app/ScreenText.h"
#include "app/Settle.h"
#include "app/Terminal.h"
#include "app/Touch.h"
#include "catalogue/ClassifyVC.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/ShopingDetailsVC.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "logic/core/Config.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"
#include "shell/GuiteVC.h"
#include "shell/LoginVC.h"
#include "shopping/AllShopVC.h"
#include "shopping/AllShopViewController.h"
#include "shopping/PayWebView.h"
#include "shopping/ShoppingCartVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kLate = 1e-6;  // a look just after a limit, clear of rounding

// What the terminal prints on a "!" line after a tap: the refusal, else the note; empty for none.
std::string tapElement(const ui::Window& window, const std::string& name) {
  std::string note;
  std::string why = app::tapElement(window, name, note);
  return why.empty() ? note : why;
}

// What "scroll X" answers: the refusal, else empty (a note that the element is numbered anew is left out).
std::string scrollToElement(const ui::Window& window, const std::string& name) {
  std::string note;
  return app::scrollToElement(window, name, note);
}

// ---- when a screen is printed

struct Look {
  double at;                       // seconds after the command
  int calls;                       // back-end calls in flight
  int outside;                     // outside work in flight (calls and pictures)
  double nextOneShot;              // seconds after the command; kNever for none
  std::optional<double> expected;  // nothing: print now; else the wait before the next look
};

TEST(TerminalSettle, PrintsOnceIdleAndHoldsOnlyForCallsAndSoonWork) {
  using T = app::SettleTimes;
  struct Case {
    const char* name;
    double minimumWait;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"idle: printed once idle has held a moment",
       0,
       {{0, 0, 0, kNever, T::kPoll}, {T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"work due after half a second does not hold",
       0,
       {{0, 0, 0, 0.6, T::kPoll}, {T::kConfirm + kLate, 0, 0, 0.6, std::nullopt}}},
      {"a press debounce, then its call, then the answer's animation",
       0,
       {{0, 0, 0, 0.1, 0.1},
        {0.1, 1, 1, 8.1, T::kPoll},
        {0.15, 0, 0, 0.45, 0.3},
        {0.45, 0, 0, kNever, T::kPoll},
        {0.45 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"work posted while idle starts the confirmation again",
       0,
       {{0, 0, 0, kNever, T::kPoll},
        {0.01, 0, 0, 0.01, T::kPoll},
        {0.012, 0, 0, kNever, T::kPoll},
        {0.012 + T::kConfirm / 2, 0, 0, kNever, T::kPoll},
        {0.012 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"wait S waits S seconds first",
       2,
       {{0, 0, 0, kNever, 2.0}, {2, 0, 0, kNever, T::kPoll}, {2 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"pictures hold the screen only briefly",
       0,
       {{0, 0, 3, kNever, T::kPoll},
        {T::kPictureGrace / 2, 0, 2, kNever, T::kPoll},
        {T::kPictureGrace + kLate, 0, 2, kNever, std::nullopt}}},
      {"a call never answered is cut at the cap",
       0,
       {{0, 1, 1, 8, T::kPoll}, {T::kCap - 1, 1, 1, 8, T::kPoll}, {T::kCap, 1, 1, 8, std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::Settle settle;
    const double start = 500;
    settle.start(start, c.minimumWait);
    for (const auto& look : c.looks) {
      SCOPED_TRACE("look at " + std::to_string(look.at));
      app::AppActivity activity{look.calls, look.outside, start + look.nextOneShot};
      std::optional<double> got = settle.look(start + look.at, activity);
      EXPECT_EQ(got.has_value(), look.expected.has_value());
      if (got && look.expected) {
        EXPECT_NEAR(*got, *look.expected, 1e-9);
      }
    }
  }
}

// A countdown's first tick runs on the global queue before it reaches the main queue: while it is
// due or running there, the app is not idle, so the screen shows the count or the old title.
TEST(TerminalSettle, WorkDueOnTheGlobalQueueHoldsTheScreen) {
  sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
  std::mutex m;
  std::condition_variable cv;
  bool started = false, release = false;
  EXPECT_EQ(app::currentActivity(nullptr).nextOneShot, kNever);
  sys::GlobalQueue::shared().async([&] {
    std::unique_lock<std::mutex> lock(m);
    started = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return started; }));
  }
  const double due = app::currentActivity(nullptr).nextOneShot;
  EXPECT_LE(due, sys::RunLoop::main().now()) << "due now";
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
    cv.notify_all();
  }
  sys::GlobalQueue::shared().shutdown();
  EXPECT_EQ(app::currentActivity(nullptr).nextOneShot, kNever);
  sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
}

// ---- the app with the demo account signed in

class TerminalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.setScreenSize(375, 667);
    demo::installDemo(app.backend());
  }
  void launchSignedIn() { shoptest::launchSignedIn(app); }
  // Signs in and presents an empty screen for a test to lay out its own elements on.
  std::shared_ptr<ui::ViewController> signedInOnABlankScreen() {
    launchSignedIn();
    auto screen = std::make_shared<ui::ViewController>();
    app.screen()->presentViewController(screen, false);
    app.runUntilIdle();
    return screen;
  }
  void settle() {
    app.advance(1);
    app.runUntilIdle();
    app.advance(1);
  }
  std::string tap(const std::string& name) {
    std::string why = tapElement(app.window(), name);
    settle();
    return why;
  }
  void showTab(size_t index) {
    ui::test::selectTab(*app.screen()->tabBarController(), index);
    settle();
  }
  // The outline number of the first line of `kind` whose name (a row's "0.1") is `name`.
  std::string numberOf(const std::string& kind, const std::string& name) {
    for (const auto& item : ui::outlineItems(app.window()))
      if (item.kind == kind && item.name == name && item.number > 0) return std::to_string(item.number);
    return "";
  }
  // The number of the first of the elements that carry the name (a name several carry taps none).
  std::string firstOf(const std::string& name) {
    const auto items = ui::outlineItems(app.window());
    const ui::OutlineItem* item = ui::findItem(items, name);
    return item ? std::to_string(item->number) : name;
  }
  std::string fileWith(const std::string& name, const std::string& bytes) {
    std::string path = app.dataDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  shoptest::AppHarness app;
};

TEST_F(TerminalScreenTest, ATextTapsTheElementOverItOrSaysWhatToTapInstead) {
  launchSignedIn();
  EXPECT_THAT(tap("没有这个"), HasSubstr("There is no element \"没有这个\""));

  // The categories page: a section header's title taps its header, which opens that class's list.
  ui::test::selectTab(*app.screen()->tabBarController(), 1);
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<catalogue::ClassifyVC>()) << app.outline();
  EXPECT_EQ(tap("大米面粉"), "");
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  EXPECT_EQ(list->gc_id(), "12");
  EXPECT_THAT(tap("tipView"), "\"tipView\" is hidden.");
}

// A text that does nothing names the numbered element on its line (the nearest along it), or none.
TEST_F(TerminalScreenTest, AHintNamesTheElementOnTheTextsLineOrNone) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  struct Case {
    const char* name;
    std::function<void()> open;
    std::string text;
    std::string beside;  // the text of the element named; empty: none is
  };
  const Case cases[] = {
      {"the home carousel's picture", [] {}, "carouselImage", ""},
      {"a section title over a row of goods", [] {}, "非转基因 健康烹饪", ""},
      {"the orders' title beside its see-all button", [&] { showTab(3); }, "我的订单", "查看全部订单 >"},
      {"a row of the account page without an action", [&] { ASSERT_EQ(tap("topViewClick:"), ""); }, "账户名", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    const std::string why = tapElement(app.window(), c.text);
    if (c.beside.empty()) {
      EXPECT_THAT(why, ::testing::EndsWith(" and does nothing when tapped.")) << why;
      continue;
    }
    auto items = ui::outlineItems(app.window());
    const ui::OutlineItem* meant = ui::findItem(items, c.beside);
    ASSERT_TRUE(meant && meant->number > 0) << app.outline();
    EXPECT_THAT(why, ::testing::EndsWith(" beside it: [" + std::to_string(meant->number) + "]")) << why;
  }
}

TEST_F(TerminalScreenTest, ATapOnANavigationBarTitleOrARowOutOfViewSaysSo) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(3);
  EXPECT_EQ(tap("个人中心"), "\"个人中心\" is the navigation bar's title and does nothing when tapped.");
  showTab(2);
  ASSERT_EQ(numberOf("Row", "2.1"), "") << "the cart's last row starts out of view";
  std::string lastName;
  if (auto table = ui::test::findScrollView(*app.screen()->view(), [](const ui::ScrollView& s) {
        return dynamic_cast<const ui::TableView*>(&s) != nullptr;
      })) {
    const double top = table->contentOffset().y;
    ASSERT_EQ(app::scrollScreen(app.window(), true), "");
    settle();
    ASSERT_EQ(app::scrollScreen(app.window(), true), "");
    settle();
    for (const auto& item : ui::outlineItems(app.window()))
      if (item.kind == "Row" && item.name == "2.1" && !item.texts.empty()) lastName = item.texts.front();
    while (app::scrollScreen(app.window(), false).empty()) settle();
    ASSERT_EQ(table->contentOffset().y, top);
  }
  ASSERT_NE(lastName, "");
  EXPECT_EQ(tap(lastName),
            "\"" + lastName + "\" is out of view: \"scroll " + lastName + "\" brings it into view, then tap it.");
  EXPECT_EQ(numberOf("Row", "2.1"), "") << "the list is left where it was";
  EXPECT_EQ(app::className(*app.screen()), "ShoppingCartVC");
}

TEST_F(TerminalScreenTest, AControlThatTakesNoTouchesSaysSoInsteadOfPointingElsewhere) {
  launchSignedIn();
  struct Case {
    const char* name;
    std::function<void()> open;
    std::string element;
    std::string why;
  };
  const Case cases[] = {
      {"the address page's change button by its text",
       [&] {
         showTab(3);
         ASSERT_EQ(tap("ManagementAccountClick:"), "");
       },
       "修改", "\"修改\" is a button that takes no touches."},
      {"the same by its outlet name", [] {}, "changeAdressBtn", "\"修改\" is a button that takes no touches."},
      {"the confirmation's arrow",
       [&] {
         ASSERT_EQ(tap("leftNavBtn"), "");  // the tab bar shows again
         showTab(0);
         ASSERT_EQ(tap(firstOf("gotoGoodsDetails:")), "") << app.outline();
         ASSERT_EQ(tap("立即购买"), "");
         ASSERT_EQ(app::className(*app.screen()), "ConfirmorderVC") << app.outline();
       },
       "changeAddressBtn", "\"changeAddressBtn\" is a button that takes no touches."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    EXPECT_EQ(tapElement(app.window(), c.element), c.why);
    settle();
  }
}

TEST_F(TerminalScreenTest, OnAPagedScreenOnlyThePageInViewIsListedAndActedOn) {
  launchSignedIn();
  showTab(3);
  ASSERT_EQ(tap("lookAllOrderClick:"), "");
  auto centre = app.screenAs<shopping::AllShopViewController>();
  ASSERT_TRUE(centre) << app.outline();
  auto sections = [](const auto& list) { return list->tableView()->numberOfSections(); };

  std::string text = app.outline();
  EXPECT_THAT(text, HasSubstr("  Page 1 out of view\n  Page 2 out of view\n  Page 3 out of view\n")) << text;
  EXPECT_THAT(text, HasSubstr("暂时还没有订单哦")) << text;
  EXPECT_THAT(text, Not(HasSubstr("暂时还没有要付款的订单哦"))) << text;
  EXPECT_THAT(text, Not(HasSubstr("确认收货"))) << "the last page's buttons are out of view";

  // The second page, 待付款: its list is the one listed, pulled and tapped.
  ASSERT_EQ(app::swipeScreen(app.window(), true), "");
  settle();
  ASSERT_EQ(centre->allShopScrollView()->currentPage(), 1);
  text = app.outline();
  EXPECT_THAT(text, HasSubstr("  Page 0 out of view\n  Table waitPayTableView")) << text;
  EXPECT_THAT(text, Not(HasSubstr("暂时还没有订单哦"))) << text;
  EXPECT_THAT(text, Not(HasSubstr("cancelBtnClick:"))) << "the all-orders list's buttons are out of view";
  auto items = ui::outlineItems(app.window());
  const ui::OutlineItem* cancel = ui::findItem(items, "取消订单");
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->actions, std::vector<std::string>{"btnClick:"}) << "the awaiting-payment list's own button";

  const int all = sections(centre->allShopVC());
  const int waiting = sections(centre->allWaitePayVC());
  app.backend().clearRequests();
  std::string note;
  EXPECT_EQ(app::pullList(app.window(), false, note), "");
  settle();
  EXPECT_EQ(note, "");
  EXPECT_GT(sections(centre->allWaitePayVC()), waiting) << "more loads the list in view";
  EXPECT_EQ(sections(centre->allShopVC()), all);
  auto loads = app.requestsTo("app/User/my_order");
  ASSERT_EQ(loads.size(), 1u);
  const std::string waitingState = loads[0].fields.at("order_state");
  EXPECT_NE(waitingState, "");

  app.backend().clearRequests();
  EXPECT_EQ(app::pullList(app.window(), true, note), "");
  settle();
  loads = app.requestsTo("app/User/my_order");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].fields.at("order_state"), waitingState) << "pull refreshes the list in view";

  // The third page, 待发货, has nothing to cancel and nothing to receive: no tap reaches the others.
  ASSERT_EQ(tap("待发货"), "");
  ASSERT_EQ(centre->allShopScrollView()->currentPage(), 2);
  EXPECT_THAT(tap("取消订单"), HasSubstr("There is no element \"取消订单\""));
  EXPECT_THAT(tap("确认收货"), HasSubstr("There is no element \"确认收货\""));
  EXPECT_THAT(tap("waitGetTableView"), HasSubstr("There is no element \"waitGetTableView\""));
  EXPECT_TRUE(ui::test::dialogs(app.window()).empty());
  // An order number taps its order's header: the order's detail.
  EXPECT_EQ(tap("7100000024"), "");
  EXPECT_EQ(app::className(*app.screen()), "OrderDetailsVC") << app.outline();
}

TEST_F(TerminalScreenTest, ADialogsFieldIsTypedIntoByItsPlaceholder) {
  launchSignedIn();
  showTab(2);
  ASSERT_EQ(tap(firstOf("numberBtn")), "");
  ASSERT_EQ(ui::test::dialogs(app.window()).size(), 1u) << app.outline();
  for (const std::string name : {"库存量为120", "1"}) {
    SCOPED_TRACE(name);
    auto field = std::dynamic_pointer_cast<ui::TextField>(app::resolveView(app.window(), name));
    ASSERT_TRUE(field) << app.outline();
    EXPECT_EQ(app::typeInto(app.window(), name, "3"), "");
    EXPECT_EQ(field->text(), "3");
  }
  // A part of the placeholder names the field as a candidate only: nothing is typed.
  EXPECT_EQ(app::typeInto(app.window(), "库存量", "5"),
            "No element is named \"库存量\"; it is only part of [1] placeholder=\"库存量为120\": name it by its number "
            "or its whole name.");
  app.backend().clearRequests();
  ASSERT_TRUE(ui::test::alertAction(app.window(), "确定"));
  settle();
  auto edits = app.requestsTo("app/cart/edit_cart_num");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].fields.at("goods_num"), "3");
}

TEST_F(TerminalScreenTest, SwipeDeletesTheRowNumbered) {
  launchSignedIn();
  showTab(0);
  const std::string homeRow = numberOf("Row", "0.0");
  ASSERT_NE(homeRow, "") << app.outline();
  EXPECT_EQ(app::swipeDeleteRow(app.window(), homeRow), "Row 0.0 cannot be deleted by a swipe.");

  showTab(2);
  auto cart = app.screenAs<shopping::ShoppingCartVC>();
  ASSERT_TRUE(cart) << app.outline();
  const std::string first = numberOf("Row", "0.0");
  ASSERT_NE(first, "") << app.outline();
  struct Case {
    std::string number;
    std::string why;
  };
  const Case refused[] = {
      {"999", "There is no element \"999\""},
      {std::to_string(ui::findItem(ui::outlineItems(app.window()), "settlementButton:")->number),
       "is not a row of a list"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.number);
    EXPECT_THAT(app::swipeDeleteRow(app.window(), c.number), HasSubstr(c.why));
  }
  EXPECT_TRUE(app.requestsTo("app/cart/del").empty());

  const std::string name = ui::findItem(ui::outlineItems(app.window()), first)->texts.front();
  EXPECT_EQ(app::swipeDeleteRow(app.window(), first), "");
  settle();
  auto deletions = app.requestsTo("app/cart/del");
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_FALSE(deletions[0].fields.at("cart_ids").empty());
  EXPECT_THAT(app.outline(), Not(HasSubstr(name))) << "the goods left the cart";
}

TEST_F(TerminalScreenTest, WhileADialogIsOpenNothingUnderItIsReached) {
  launchSignedIn();
  showTab(2);
  const std::string firstRow = numberOf("Row", "0.0");
  ASSERT_EQ(tap(firstOf("numberBtn")), "");
  ASSERT_EQ(ui::test::dialogs(app.window()).size(), 1u) << app.outline();
  app.backend().clearRequests();
  const size_t toasts = app.toasts().size();
  const std::string dialogFirst = "A dialog is open: answer it first with \"alert TITLE\".";
  std::string note;
  struct Case {
    const char* name;
    std::function<std::string()> act;
  };
  const Case cases[] = {
      {"tap by action", [&] { return tapElement(app.window(), "settlementButton:"); }},
      {"tap by outlet name", [&] { return tapElement(app.window(), "allShopButton"); }},
      {"tap by text", [&] { return tapElement(app.window(), "编辑"); }},
      {"swipe a row", [&] { return app::swipeDeleteRow(app.window(), firstRow); }},
      {"swipe the screen", [&] { return app::swipeScreen(app.window(), true); }},
      {"pull", [&] { return app::pullList(app.window(), true, note); }},
      {"back", [&] { return app::goBack(app.window()); }},
      {"tab", [&] { return app::selectTab(app.window(), "1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.act(), dialogFirst);
    settle();
    EXPECT_EQ(ui::test::dialogs(app.window()).size(), 1u);
  }
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(app.toasts().size(), toasts);
  EXPECT_EQ(app::className(*app.screen()), "ShoppingCartVC");

  // A dialog button is named by its number too, as tap names it.
  std::string cancelNumber;
  for (const auto& item : ui::outlineItems(app.window()))
    if (item.kind == "AlertAction" && !item.texts.empty() && item.texts.front() == "取消")
      cancelNumber = std::to_string(item.number);
  ASSERT_EQ(app::answerDialog(app.window(), cancelNumber), "") << app.outline();
  settle();
  EXPECT_TRUE(ui::test::dialogs(app.window()).empty());
  EXPECT_EQ(tap("settlementButton:"), "");
  EXPECT_EQ(app.toastTexts().back(), "请选择商品") << "with the dialog closed the cart is reached again";

  // A dialog with neither title nor message (an order's cancel reasons) is printed in one space.
  auto sheet = ui::AlertController::create("", "", ui::AlertControllerStyle::ActionSheet);
  sheet->addAction(ui::AlertAction::create("我不想买了", ui::AlertActionStyle::Default));
  sheet->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  app.screen()->presentViewController(sheet, false);
  app::Printed shown = app::Printed::now();
  EXPECT_THAT(app::screenText(app.window(), shown, 0),
              HasSubstr("\nDialog: [1] 我不想买了, [2] 取消  (answer with: alert TITLE or alert NUMBER)\n"));
}

TEST_F(TerminalScreenTest, TabsAreReachedOnlyWhereTheyShow) {
  launchSignedIn();
  EXPECT_EQ(app::selectTab(app.window(), "我的"), "");
  settle();
  EXPECT_EQ(app::className(*app.screen()), "MineVC");
  EXPECT_THAT(app::selectTab(app.window(), "5"), HasSubstr("There is no tab \"5\"; the tabs are numbered 1 to 4."));
  ASSERT_EQ(tap("ManagementAccountClick:"), "");
  EXPECT_EQ(app::selectTab(app.window(), "1"), "This screen hides the tabs: go back first.");
  EXPECT_EQ(app::className(*app.screen()), "DetailAddressVC");
  EXPECT_EQ(app::goBack(app.window()), "");
  settle();
  EXPECT_EQ(app::selectTab(app.window(), "1"), "");
  settle();
  EXPECT_EQ(app::className(*app.screen()), "HomePageVC");
}

TEST_F(TerminalScreenTest, PickHandsAPngOrJpegToThePresentedPicker) {
  struct Delegate : ui::ImagePickerDelegate {
    std::vector<std::string> picked;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::ImagePickerInfo& info) override {
      picked.push_back(info.filePath);
    }
  };
  launchSignedIn();
  const std::string png = demo::cataloguePicturePng("goods-1.png");
  ASSERT_FALSE(png.empty());
  const std::string good = fileWith("me.png", png);
  // A picture is decoded off the main thread: a broken one is reported once its decode ends.
  std::string later;
  auto pick = [&](const std::string& file) {
    later.clear();
    std::string why = app::pickPicture(app.window(), file, [&](const std::string& w) { later = w; });
    app.runUntilIdle();
    return why + later;
  };
  EXPECT_THAT(pick(good), HasSubstr("There is no image picker on screen"));

  auto delegate = std::make_shared<Delegate>();
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(delegate);
  app.screen()->presentViewController(picker, false);
  app.runUntilIdle();

  struct Case {
    const char* name;
    std::string file;
    std::string why;  // empty: picked
  };
  const Case cases[] = {
      {"missing file", app.dataDir() + "/none.png", "Cannot read the file"},
      {"a text file", fileWith("notes.txt", "just text, not a picture"), "is not a PNG or JPEG picture"},
      {"a GIF", fileWith("a.gif", "GIF89a\x01\x00\x01\x00"), "is not a PNG or JPEG picture"},
      {"a cut PNG", fileWith("cut.png", png.substr(0, 40)), "cannot be read as a picture"},
      {"a PNG", good, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why = pick(c.file);
    if (c.why.empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_THAT(why, HasSubstr(c.why));
    }
  }
  // A picture of more pixels than allowed is refused naming the limit.
  ui::Image::setMaxPixels(100);
  const std::string tooBig = pick(good);
  ui::Image::setMaxPixels(ui::Image::kDefaultMaxPixels);
  EXPECT_THAT(tooBig, HasSubstr("pixels, more than the 100 a picture may have (SHOP_MAX_PICTURE_PIXELS)."));
  // The picker's screen says how to give it a picture.
  app::Printed shown = app::Printed::now();
  EXPECT_THAT(app::screenText(app.window(), shown, 0), HasSubstr("\"pick FILE\" gives it a picture"));
  EXPECT_EQ(delegate->picked, std::vector<std::string>{good});
  EXPECT_TRUE(app::isPngOrJpeg("\xff\xd8\xff\xe0"));
  // Back does what the picker's cancel does: it closes.
  EXPECT_EQ(app::goBack(app.window()), "");
  settle();
  EXPECT_FALSE(app.screen()->presentedViewController()) << app.outline();
}

TEST_F(TerminalScreenTest, PrintsEachToastOnceAndOutsideTextsEscaped) {
  launchSignedIn();
  app::Printed shown = app::Printed::now();
  app::screenText(app.window(), shown, 0);

  screenparts::showToast("失败\x1b[2J\a\n[1] Button fake");
  app.screen()->setTitle("首\r页");
  std::string first = app::screenText(app.window(), shown, 1.25);
  EXPECT_THAT(first, HasSubstr("Toast: 失败\\e[2J\\u0007\\n[1] Button fake\n"));
  EXPECT_THAT(first, HasSubstr("Screen: HomePageVC \"首\\r页\"   (1.2 s after start)\n"));
  EXPECT_THAT(first, Not(HasSubstr("Toast \""))) << "the toast is not repeated inside the outline";
  for (char c : first) EXPECT_FALSE(c == '\x1b' || c == '\a' || c == '\r') << first;

  std::string second = app::screenText(app.window(), shown, 1.5);
  EXPECT_THAT(second, Not(HasSubstr("Toast"))) << "the toast still shows but was printed already";

  auto alert = ui::AlertController::create("提示\x1b]0;x", "消息\r\n伪造", ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::create("好\a", ui::AlertActionStyle::Default));
  app.screen()->presentViewController(alert, false);
  EXPECT_THAT(
      app::screenText(app.window(), shown, 2),
      HasSubstr("Dialog: 提示\\e]0;x - 消息\\r\\n伪造  [1] 好\\u0007  (answer with: alert TITLE or alert NUMBER)\n"));
}

struct TargetCase {
  const char* line;
  std::string target;  // empty: an error
};

// Each line parses to a command of `kind` with its target, or (no target) is refused with a
// message holding `error`.
void expectTargetParses(const std::vector<TargetCase>& cases, const std::string& word, const char* error) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app::ParseResult r = app::parseCommand(c.line);
    if (c.target.empty()) {
      EXPECT_FALSE(r.command);
      EXPECT_THAT(r.error, HasSubstr(error));
    } else if (r.command) {
      EXPECT_EQ(std::string(r.command->spec->word), word);
      EXPECT_EQ(r.command->target, c.target);
    } else {
      ADD_FAILURE() << "not parsed: " << r.error;
    }
  }
}

TEST(TerminalCommands, SwipeTakesADirectionOrARowNumber) {
  expectTargetParses({{"swipe left", "left"},
                      {"swipe right", "right"},
                      {"swipe 12", "12"},
                      {"swipe up", ""},
                      {"swipe", ""},
                      {"swipe 1.0", ""}},
                     "swipe", "a row's number");
  EXPECT_THAT(app::helpText(), HasSubstr("swipe N"));
}

TEST(TerminalCommands, PickTakesAFile) {
  expectTargetParses({{"pick /tmp/me.png", "/tmp/me.png"},
                      {"pick \"/tmp/my photo.jpg\"", "/tmp/my photo.jpg"},
                      {"pick /tmp/my photo.jpg", "/tmp/my photo.jpg"},
                      {"pick", ""}},
                     "pick", "picture file");
  EXPECT_THAT(app::helpText(), HasSubstr("pick FILE"));
}

// ---- lists longer than the screen

// The texts of the outline's lines of `kind`, and the outline's line of the first scroll view
// that says what is in view.
std::vector<std::string> linesOf(const std::string& screen, const std::string& kind) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find_first_not_of(" ");
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at);
    if (rest.rfind("[", 0) == 0) rest = rest.substr(rest.find("] ") + 2);
    if (rest.rfind(kind + " ", 0) == 0) lines.push_back(rest);
  }
  return lines;
}

TEST_F(TerminalScreenTest, ScrollReachesEveryCartRowOnASmallScreen) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(2);
  ASSERT_TRUE(app.screenAs<shopping::ShoppingCartVC>()) << app.outline();
  app::Printed shown = app::Printed::now();
  std::string screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, HasSubstr("(rows 1-3 of 6 in view, more below: scroll)")) << screen;

  std::set<std::string> rows;
  std::string why;
  for (int i = 0; i < 10 && why.empty(); ++i) {
    for (const auto& line : linesOf(app::screenText(app.window(), shown, 0), "Row")) rows.insert(line);
    why = app::scrollScreen(app.window(), true);
    settle();
  }
  EXPECT_EQ(why, "The screen is at its end: nothing more below.");
  EXPECT_EQ(rows.size(), 6u) << ::testing::PrintToString(rows);
  screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, HasSubstr(" of 6 in view, more above: scroll up)")) << screen;
  // The last store's goods can be tapped now.
  const std::string last = numberOf("Row", "2.1");
  EXPECT_NE(last, "") << screen;

  // Back up to the top, then a row of the last store by its name.
  for (int i = 0; i < 20 && app::scrollScreen(app.window(), false).empty(); ++i) settle();
  EXPECT_EQ(app::scrollScreen(app.window(), false), "The screen is at its top: nothing more above.");
  EXPECT_EQ(numberOf("Row", "2.1"), "");
  std::string lastName;
  for (const auto& row : rows)
    if (row.rfind("Row 2.1 ", 0) == 0) lastName = row.substr(9, row.find('"', 9) - 9);
  ASSERT_NE(lastName, "");
  EXPECT_EQ(scrollToElement(app.window(), lastName), "");
  settle();
  EXPECT_NE(numberOf("Row", "2.1"), "") << app.outline();
  EXPECT_THAT(scrollToElement(app.window(), "没有这个商品"), HasSubstr("There is no element \"没有这个商品\""));
  EXPECT_NE(numberOf("Row", "2.1"), "") << "a search that finds nothing leaves the list where it was";

  // A list a finger cannot move ends the search instead of holding the terminal.
  for (int i = 0; i < 20 && app::scrollScreen(app.window(), false).empty(); ++i) settle();
  auto table = ui::test::findScrollView(
      *app.screen()->view(), [](const ui::ScrollView& s) { return dynamic_cast<const ui::TableView*>(&s) != nullptr; });
  ASSERT_TRUE(table);
  table->setUserInteractionEnabled(false);
  EXPECT_THAT(scrollToElement(app.window(), "没有这个商品"), HasSubstr("There is no element \"没有这个商品\""));
}

TEST_F(TerminalScreenTest, ScrollOnAScreenThatMovesOnlySidewaysPointsToSwipe) {
  app.launch();
  ASSERT_TRUE(app.screenAs<shell::GuiteVC>()) << app.outline();
  for (bool down : {true, false})
    EXPECT_EQ(app::scrollScreen(app.window(), down),
              "This screen scrolls only sideways: \"swipe left\" or \"swipe right\" moves it.");

  // Past the guide's last page: the login screen, which does not scroll at all.
  for (int i = 0; i < 2 && !app.screenAs<shell::LoginVC>(); ++i) {
    ASSERT_EQ(app::swipeScreen(app.window(), true), "");
    settle();
  }
  ASSERT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_EQ(app::scrollScreen(app.window(), true), "Nothing on this screen scrolls: all of it is in view.");
}

TEST_F(TerminalScreenTest, ScrollAndMoreShowEveryOrderOfTheOrderCentre) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(3);
  ASSERT_EQ(tap("lookAllOrderClick:"), "");
  const std::regex orderNumber(R"(71000000\d\d)");
  auto seen = [&](std::set<std::string>& numbers) {
    const std::string text = app.outline();
    for (std::sregex_iterator it(text.begin(), text.end(), orderNumber), end; it != end; ++it)
      numbers.insert(it->str());
  };

  // A second "more" passes the rows below those in view on its way to the end, and says so.
  std::string note;
  ASSERT_EQ(app::pullList(app.window(), false, note), "");
  settle();
  ASSERT_EQ(app::pullList(app.window(), false, note), "");
  EXPECT_TRUE(std::regex_search(
      note,
      std::regex(
          R"(^\(passed (row \d+ of 10 on the way to the end: "scroll up" shows it|rows \d+-\d+ of 10 on the way to the end: "scroll up" shows them)\)$)")))
      << note;
  settle();
  ASSERT_EQ(app::pullList(app.window(), true, note), "");
  settle();

  // A person who scrolls to the end before each "more" sees every order.
  std::set<std::string> numbers;
  int endings = 0;
  for (int step = 0; step < 200; ++step) {
    seen(numbers);
    if (app::scrollScreen(app.window(), true).empty()) {
      settle();
      continue;
    }
    app::MoreWatch watch(app.window());
    ASSERT_EQ(app::pullList(app.window(), false, note), "");
    EXPECT_THAT(note, Not(HasSubstr("passed"))) << "at the end of the list nothing is passed";
    settle();
    endings += watch.endedList() ? 1 : 0;
    if (note == "(nothing more to load)") break;
  }
  EXPECT_EQ(endings, 1) << "the \"more\" whose answer held nothing more says so";
  EXPECT_EQ(app::scrollScreen(app.window(), true), "The list is at its end: nothing more to load.");
  // 26 orders; the first two share one payment number.
  EXPECT_EQ(numbers.size(), 25u) << ::testing::PrintToString(numbers);
  auto centre = app.screenAs<shopping::AllShopViewController>();
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->allShopVC()->tableView()->numberOfSections(), 26);
}

// The home page starts each showing 1398 high and takes its full height when a flick decelerates:
// scrolling after coming back to the tab still reaches the last recommended goods.
TEST_F(TerminalScreenTest, ScrollReachesTheEndOfTheHomePageAfterATabSwitch) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  settle();
  showTab(1);
  showTab(0);
  app::Printed shown = app::Printed::now();
  const std::string screen = app::screenText(app.window(), shown, 0);
  ASSERT_THAT(screen, HasSubstr("content=320x1398")) << screen;

  std::string why;
  for (int i = 0; i < 10 && why.empty(); ++i) {
    why = app::scrollScreen(app.window(), true);
    settle();
  }
  EXPECT_EQ(why, "The screen is at its end: nothing more below.");
  const std::string end = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(end, HasSubstr("offset=0,1544 content=320x2112 (more above: scroll up)")) << end;
}

// After a tab switch the home page is short until a drag ends and it takes its full height:
// "scroll X" still brings a goods item near its end into view, where it can be tapped.
TEST_F(TerminalScreenTest, ScrollToAnElementReachesItOnTheHomePageAfterATabSwitch) {
  launchSignedIn();
  settle();
  showTab(1);
  showTab(0);
  ASSERT_EQ(scrollToElement(app.window(), "原木抽纸24包"), "");
  settle();
  EXPECT_EQ(tap("原木抽纸24包"), "");
  EXPECT_EQ(app::className(*app.screen()), "ShopingDetailsVC") << app.outline();
}

// An item of the home page's specials strip, a list inside the page and below its view: "scroll X"
// moves the strip, then the page, and the tap goes through.
TEST_F(TerminalScreenTest, ScrollToAnElementMovesEveryListAroundIt) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  EXPECT_EQ(tap("尿素40kg"), "\"尿素40kg\" is out of view: \"scroll 尿素40kg\" brings it into view, then tap it.");
  ASSERT_EQ(scrollToElement(app.window(), "尿素40kg"), "");
  settle();
  EXPECT_EQ(tap("尿素40kg"), "");
  EXPECT_EQ(app::className(*app.screen()), "ShopingDetailsVC") << app.outline();
}

// The note says "more below" exactly when "scroll" moves the list: a row or an order's footer
// shown in part counts, an empty footer view of the list holds nothing to scroll to.
TEST_F(TerminalScreenTest, TheInViewNoteSaysMoreBelowExactlyWhenScrollMovesTheList) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(3);
  auto noteOf = [&](const std::string& outlet) {
    app::Printed shown = app::Printed::now();
    for (const auto& line : linesOf(app::screenText(app.window(), shown, 0), "Table"))
      if (line.find("Table " + outlet + " ") == 0) return line;
    return std::string("no list " + outlet);
  };
  auto listNamed = [&](const std::string& outlet) {
    return std::dynamic_pointer_cast<ui::TableView>(ui::test::findScrollView(
        *app.screen()->view(), [&](const ui::ScrollView& s) { return s.outletName() == outlet; }));
  };
  struct Case {
    const char* name;
    double offset;
    bool below;
  };
  auto expectNotes = [&](ui::TableView& table, const std::string& outlet, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      table.setContentOffset({0, c.offset});
      const std::string line = noteOf(outlet);
      const bool below = line.find("below: scroll)") != std::string::npos ||
                         line.find("below: scroll or scroll up)") != std::string::npos;
      EXPECT_EQ(below, c.below) << line;
      const bool scrolled = app::scrollScreen(app.window(), true).empty();
      settle();
      EXPECT_EQ(scrolled && table.contentOffset().y > c.offset + 0.5, c.below) << "scroll agrees with the note";
    }
  };

  // The first page of all orders: five orders, each ending in a footer with its amount.
  ASSERT_EQ(tap("lookAllOrderClick:"), "");
  auto orders = listNamed("waitPayTableView");
  ASSERT_TRUE(orders) << app.outline();
  const ui::Rect footer = orders->rectForFooterInSection(orders->numberOfSections() - 1);
  ASSERT_GT(footer.height(), 1);
  const double height = orders->bounds().height();
  expectNotes(*orders, "waitPayTableView",
              {{"orders below", 0, true},
               {"the last order's footer wholly below", footer.y() - height, true},
               {"the last order's footer in part", footer.y() - height + 1, true},
               {"at the end", orders->maximumContentOffset().y, false}});

  // The footprints: seven rows, the last in part at the top.
  ASSERT_EQ(tap("leftNavBtn"), "");
  ASSERT_EQ(tap("footprintClick:"), "");
  auto footprints = listNamed("myFooterTableView");
  ASSERT_TRUE(footprints) << app.outline();
  const double end = footprints->maximumContentOffset().y;
  ASSERT_GT(end, 1) << "the last row shows in part";
  expectNotes(*footprints, "myFooterTableView", {{"the last row in part", 0, true}, {"at the end", end, false}});
  auto room = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 100));
  footprints->setTableFooterView(room);
  expectNotes(*footprints, "myFooterTableView", {{"an empty footer view below", end, false}});
  room->addSubview(std::make_shared<ui::Label>(ui::Rect(0, 0, 320, 20)));
  expectNotes(*footprints, "myFooterTableView", {{"a footer view that holds a label below", end, true}});
}

// A list emptied while scrolled comes back into range: no note says more lies above, and
// "scroll up" agrees.
TEST_F(TerminalScreenTest, AListEmptiedWhileScrolledSaysNothingMoreAbove) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(3);
  ASSERT_EQ(tap("footprintClick:"), "");
  ASSERT_EQ(app::scrollScreen(app.window(), true), "");
  settle();
  auto list = std::dynamic_pointer_cast<ui::TableView>(ui::test::findScrollView(
      *app.screen()->view(), [&](const ui::ScrollView& s) { return s.outletName() == "myFooterTableView"; }));
  ASSERT_TRUE(list) << app.outline();
  ASSERT_GT(list->contentOffset().y, 1);
  ASSERT_EQ(tap("清空"), "");
  ASSERT_EQ(app::rowsInView(*list).total, 0) << app.outline();
  app::Printed shown = app::Printed::now();
  const std::string screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, Not(HasSubstr("more above"))) << screen;
  EXPECT_EQ(app::scrollScreen(app.window(), false), "Nothing on this screen scrolls: all of it is in view.");
}

// A name that is only part of an element's texts taps nothing: the answer names the candidates
// with their numbers. The whole text taps.
TEST_F(TerminalScreenTest, APartOfANameTapsNothingAndNamesTheCandidates) {
  auto screen = signedInOnABlankScreen();
  int adds = 0, pays = 0;
  auto addButton = [&](const std::string& title, double y, int& presses) {
    auto button = std::make_shared<ui::Button>(ui::Rect(10, y, 150, 40));
    button->setTitle(title, ui::ControlState::Normal);
    button->addTarget(
        this, "go:", [&presses](ui::Control&) { ++presses; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(button);
  };
  addButton("加入购物车", 100, adds);
  addButton("购物车结算", 150, pays);
  EXPECT_EQ(tap("购物车"),
            "No element is named \"购物车\"; it is only part of [1] \"加入购物车\" and [2] \"购物车结算\": name one "
            "by its number or its whole name.")
      << app.outline();
  EXPECT_EQ(adds + pays, 0);
  EXPECT_EQ(tap("加入购物车"), "");
  EXPECT_EQ(adds, 1);
}

// A name several elements carry taps none of them: the answer lists them by number, as for a part.
// Numbers start at 1: "0" names nothing.
TEST_F(TerminalScreenTest, ANameSeveralElementsCarryTapsNone) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  showTab(2);
  app.backend().clearRequests();
  EXPECT_EQ(tap("+"),
            "\"+\" names 3 elements: [8] \"+\" in \"压榨花生油5L\", [12] \"+\" in \"草本凉茶310ml×24\" and [18] "
            "\"+\" in \"东北长粒香大米10kg\": name one by its number.")
      << app.outline();
  EXPECT_THAT(tap("rightBtnClick:"), HasSubstr("names 2 elements: [3] Button by \"惠农便利店\" and [14] Button by "));
  EXPECT_TRUE(app.requestsTo("app/cart/edit_cart_num").empty());
  EXPECT_EQ(tap("8"), "");
  EXPECT_EQ(app.requestsTo("app/cart/edit_cart_num").size(), 1u);

  EXPECT_EQ(tap("0"), "There is no element \"0\": the elements are numbered from 1. Type \"outline\" to see them.");
}

// On a page that is not a list an element scrolled wholly out of view is not tapped, as a list's
// rows are not: the answer names "scroll".
TEST_F(TerminalScreenTest, AnElementOfAPageWhollyOutOfViewIsNotTapped) {
  app.setScreenSize(320, 568);
  launchSignedIn();
  const auto items = ui::outlineItems(app.window());
  const ui::OutlineItem* first = ui::findItem(items, "1");
  ASSERT_TRUE(first) << app.outline();
  const std::string name = first->texts.empty() ? first->name : first->texts.front();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(app::scrollScreen(app.window(), true), "") << app.outline();
    settle();
  }
  const std::string before = app::className(*app.screen());
  EXPECT_THAT(tap("1"), HasSubstr("is out of view: \"scroll 1\" brings it into view, then tap it."));
  EXPECT_EQ(app::className(*app.screen()), before);
  ASSERT_EQ(scrollToElement(app.window(), "1"), "");
  settle();
  EXPECT_EQ(tap("1"), "") << name;
}

// ---- every hint about scrolling leads somewhere, on the screens the demo reaches

struct ReachedScreen {
  const char* name;
  double width, height;
  std::vector<std::string> steps;  // from any tab's first screen: "tab N" (from 1) or "tap X"
  bool longer = true;              // a list or page there is longer than its view
};

class ScrollHintTest : public TerminalScreenTest, public ::testing::WithParamInterface<ReachedScreen> {
 protected:
  // What the terminal does for "scroll", "scroll up" and "scroll X"; answers the note, if any, after
  // the refusal.
  std::string scroll(const std::string& target, std::string& note) {
    note.clear();
    if (target.empty()) return app::scrollScreen(app.window(), true);
    if (target == "up") return app::scrollScreen(app.window(), false);
    return app::scrollToElement(app.window(), target, note);
  }
  // Back to the tab's first screen (answering any dialog), then the screen of the case.
  void reopen() {
    for (int i = 0; i < 4 && !ui::test::dialogs(app.window()).empty(); ++i) {
      const auto dialog = ui::test::dialogs(app.window()).back();
      const bool cancel = std::find(dialog.buttons.begin(), dialog.buttons.end(), "取消") != dialog.buttons.end();
      ASSERT_TRUE(ui::test::alertAction(app.window(), cancel ? "取消" : dialog.buttons.front()));
      settle();
    }
    for (int i = 0; i < 8 && app::goBack(app.window()).empty(); ++i) settle();
    for (const std::string& step : GetParam().steps) {
      if (step.rfind("tab ", 0) == 0) showTab(std::stoul(step.substr(4)) - 1);
      else ASSERT_EQ(tap(step.substr(4)), "") << step;
    }
  }
};

// For every numbered element, "scroll N" then "tap N" (or the number "scroll N" says it has now) is
// not refused as out of view, however many lists and pages hold it.
TEST_P(ScrollHintTest, ScrollToANumberLetsItsTapThrough) {
  app.setScreenSize(GetParam().width, GetParam().height);
  launchSignedIn();
  reopen();
  const std::string screen = app::className(*app.screen());
  int checked = 0;
  // From the last: the buttons at the top that empty a list (清空, 编辑 then 删除) go last.
  for (int n = static_cast<int>(ui::actionableItems(ui::outlineItems(app.window())).size()); n >= 1; --n) {
    const std::string number = std::to_string(n);
    SCOPED_TRACE("element " + number + " of\n" + app.outline());
    std::string note;
    ASSERT_EQ(scroll(number, note), "");
    settle();
    std::smatch renumbered;
    const bool moved = std::regex_search(note, renumbered, std::regex(R"(^\(that element is \[(\d+)\] now\)$)"));
    EXPECT_TRUE(note.empty() || moved) << note;
    EXPECT_THAT(tap(moved ? renumbered[1].str() : number), Not(HasSubstr("out of view")));
    ++checked;
    reopen();
    ASSERT_EQ(app::className(*app.screen()), screen) << app.outline();
  }
  EXPECT_GT(checked, 5);
}

// The note of every list or page longer than its view names a command that moves it that way.
TEST_P(ScrollHintTest, AnInViewNoteNamesTheCommandThatMovesItsList) {
  app.setScreenSize(GetParam().width, GetParam().height);
  launchSignedIn();
  reopen();
  const std::regex noteForm(R"(\((?:rows \d+-\d+ of \d+ in view, )?more (below|above|above and below): (.*)\)$)");
  int notes = 0;
  // Each list's note, then each command it names: from the first screen, and again at each list's end.
  for (int round = 0; round < 12; ++round) {
    // The printed screen: a rule, the screen's title, then one line for each element of the outline.
    app::Printed shown = app::Printed::now();
    std::istringstream printed(app::screenText(app.window(), shown, 0));
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    const auto items = app::withoutToasts(ui::outlineItems(app.window()));
    ASSERT_GT(lines.size(), items.size() + 2);
    std::vector<std::pair<std::shared_ptr<ui::ScrollView>, std::string>> commands;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string& line = lines[i + 2];
      std::smatch m;
      if (!std::regex_search(line, m, noteForm)) continue;
      ++notes;
      const std::string how = m[2].str();
      const size_t or_ = how.find(" or ");
      const std::string down = m[1] == "above" ? "" : how.substr(0, or_);
      const std::string up = m[1] == "below" ? "" : or_ == std::string::npos ? how : how.substr(or_ + 4);
      auto list = std::dynamic_pointer_cast<ui::ScrollView>(items[i].view.lock());
      ASSERT_TRUE(list) << line;
      for (const std::string& command : {down, up}) {
        if (command.empty()) continue;
        SCOPED_TRACE(line + "\n" + command);
        ASSERT_EQ(command.rfind("scroll", 0), 0u);
        const double before = list->contentOffset().y;
        std::string note;
        EXPECT_EQ(scroll(command == "scroll" ? "" : command.substr(7), note), "");
        settle();
        EXPECT_NE(list->contentOffset().y, before) << "the command moves the list of the note";
        commands.emplace_back(list, command);
      }
    }
    if (commands.empty()) break;
  }
  EXPECT_EQ(notes > 0, GetParam().longer) << app.outline();
}

INSTANTIATE_TEST_SUITE_P(
    DemoScreens, ScrollHintTest,
    ::testing::Values(ReachedScreen{"HomeSmall", 320, 568, {"tab 1"}},
                      ReachedScreen{"HomeAfterATabSwitch", 375, 667, {"tab 2", "tab 1"}},
                      ReachedScreen{"Categories", 320, 568, {"tab 2", "tap 农资农具"}, false},
                      ReachedScreen{"GoodsList", 320, 568, {"tab 2", "tap 农资农具", "tap 种子"}},
                      ReachedScreen{"Cart", 320, 480, {"tab 3"}},
                      ReachedScreen{"AllOrders", 320, 568, {"tab 4", "tap lookAllOrderClick:"}},
                      ReachedScreen{"OrdersAwaitingPayment", 320, 568, {"tab 4", "tap parymentClick:"}},
                      ReachedScreen{"OrdersAwaitingReceipt", 320, 568, {"tab 4", "tap getCargoClick:"}},
                      ReachedScreen{"Footprints", 320, 568, {"tab 4", "tap footprintClick:"}}),
    [](const ::testing::TestParamInfo<ReachedScreen>& info) { return std::string(info.param.name); });

// Typing into a text view that only shows its text (the confirmation's address) is refused.
TEST_F(TerminalScreenTest, TypingIntoAReadOnlyTextViewIsRefused) {
  auto screen = signedInOnABlankScreen();
  auto address = std::make_shared<ui::TextView>(ui::Rect(10, 100, 200, 60));
  address->setOutletName("address");
  address->setText("河南省 郑州市");
  address->setEditable(false);
  screen->view()->addSubview(address);
  EXPECT_EQ(app::typeInto(app.window(), "address", "x"),
            "\"address\" is a text view that only shows its text: it takes no typing.");
  EXPECT_EQ(address->text(), "河南省 郑州市");
  address->setEditable(true);
  EXPECT_EQ(app::typeInto(app.window(), "address", "x"), "");
  EXPECT_EQ(address->text(), "x");
}

// A tap that changes nothing on the screen and starts nothing says so; one that changes the
// screen or starts a call does not.
TEST_F(TerminalScreenTest, ATapThatChangesNothingIsToldApart) {
  auto screen = signedInOnABlankScreen();
  auto idle = std::make_shared<ui::Button>(ui::Rect(10, 100, 100, 40));
  idle->setTitle("银联支付", ui::ControlState::Normal);
  idle->addTarget(
      this, "pay:", [](ui::Control&) {}, ui::ControlEvent::TouchUpInside);
  auto label = std::make_shared<ui::Label>(ui::Rect(10, 150, 100, 20));
  auto counter = std::make_shared<ui::Button>(ui::Rect(10, 200, 100, 40));
  counter->setTitle("加一", ui::ControlState::Normal);
  counter->addTarget(
      this, "count:", [label](ui::Control&) { label->setText(label->text() + "1"); }, ui::ControlEvent::TouchUpInside);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{idle, label, counter}) screen->view()->addSubview(v);

  for (const char* name : {"银联支付", "加一"}) {
    SCOPED_TRACE(name);
    app::UnchangedWatch watch(app.window(), name);
    EXPECT_EQ(tap(name), "") << app.outline();
    EXPECT_EQ(watch.sawNothing(app.window(), false), std::string(name) == "银联支付");
    EXPECT_FALSE(watch.sawNothing(app.window(), true)) << "a tap that started a call did something";
  }
  EXPECT_EQ(app::UnchangedWatch(app.window(), "银联支付").text(),
            "The tap on \"银联支付\" changed nothing on the screen and started nothing.");
}

// ---- dialogs, buttons, toasts, calls, pictures

TEST_F(TerminalScreenTest, ADialogsFieldIsNamedByItsPlaceholderThoughItsMessageHoldsTheWords) {
  launchSignedIn();
  auto alert = ui::AlertController::create("更换手机号", "验证码已发送，请输入验证码", ui::AlertControllerStyle::Alert);
  alert->addTextField([](ui::TextField& f) { f.setPlaceholder("验证码"); });
  alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  auto ok = ui::AlertAction::create("确定", ui::AlertActionStyle::Default);
  ok->setEnabled(false);
  alert->addAction(ok);
  app.screen()->presentViewController(alert, false);
  settle();

  EXPECT_EQ(app::typeInto(app.window(), "验证码", "1234"), "");
  EXPECT_EQ(alert->textFields().at(0)->text(), "1234");
  EXPECT_EQ(app::answerDialog(app.window(), "确定"), "The dialog's button \"确定\" is disabled.");
  EXPECT_EQ(app::answerDialog(app.window(), "好"), "There is no dialog button \"好\" on screen.");
  EXPECT_EQ(app::answerDialog(app.window(), "取消"), "");
  settle();
  EXPECT_TRUE(ui::test::dialogs(app.window()).empty());
  EXPECT_EQ(app::answerDialog(app.window(), "取消"), "There is no dialog on screen.");
}

TEST_F(TerminalScreenTest, ATapTheRepeatGuardIgnoresIsReported) {
  launchSignedIn();
  auto button = std::make_shared<ui::Button>(ui::Rect(10, 100, 100, 40));
  button->setOutletName("guardedButton");
  button->setTitle("再来一次", ui::ControlState::Normal);
  int presses = 0;
  screenparts::setOnButtonPressedHandler(*button, [&presses] { ++presses; });
  app.screen()->view()->addSubview(button);

  EXPECT_EQ(tapElement(app.window(), "guardedButton"), "");
  app.advance(0.2);
  std::string note;
  EXPECT_EQ(app::tapElement(app.window(), "guardedButton", note), "") << "a note, no failure";
  EXPECT_EQ(note, "\"再来一次\" ignored the tap: it takes one tap each half second (\"wait 1\", then tap it again).");
  app.advance(1);
  EXPECT_EQ(tapElement(app.window(), "guardedButton"), "");
  app.advance(1);
  EXPECT_EQ(presses, 2);
}

TEST_F(TerminalScreenTest, TheSameToastInARowIsPrintedOnceWithItsCount) {
  launchSignedIn();
  app::Printed shown = app::Printed::now();
  app::screenText(app.window(), shown, 0);
  for (int i = 0; i < 50; ++i) screenparts::showToast("最多输入200字");
  screenparts::showToast("提交成功");
  screenparts::showToast("最多输入200字");
  const std::string screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, HasSubstr("Toast: 最多输入200字   (50 times in a row)\nToast: 提交成功\nToast: 最多输入200字\n"))
      << screen;
}

TEST_F(TerminalScreenTest, ATelephoneAddressOffersACallToAnswerOrCancel) {
  launchSignedIn();
  auto& application = ui::Application::shared();
  app::Printed printed = app::Printed::now();
  for (const std::string answer : {"取消", "呼叫"}) {
    SCOPED_TRACE(answer);
    app.screen()->view()->addSubview(screenparts::GHControl::makeTelPhoneNum());  // as 联系客服 and 客服电话 do
    settle();
    auto shown = ui::test::dialogs(app.window());
    ASSERT_EQ(shown.size(), 1u) << app.outline();
    EXPECT_EQ(shown[0].title, core::Config::shared().servicePhone());
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"取消", "呼叫"}));
    const size_t placed = application.placedCalls().size();
    EXPECT_EQ(app::answerDialog(app.window(), answer), "");
    settle();
    EXPECT_TRUE(ui::test::dialogs(app.window()).empty());
    EXPECT_EQ(application.placedCalls().size(), placed + (answer == "呼叫" ? 1 : 0));
    const std::string screen = app::screenText(app.window(), printed, 0);
    EXPECT_EQ(screen.find("Call: " + core::Config::shared().servicePhone() +
                          " (a phone would dial it now; no call is made)\n") != std::string::npos,
              answer == "呼叫")
        << screen;
  }
  EXPECT_EQ(application.placedCalls().back(), core::Config::shared().servicePhone());
}

TEST_F(TerminalScreenTest, ASlowWebPageHoldsTheScreenOnlyBrieflyAndShowsItIsLoading) {
  launchSignedIn();
  app.backend().hold("/public/mypage.html");
  auto about = std::make_shared<account::AboutUsVC>();
  app.screen()->navigationController()->pushViewController(about, false);
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("/public/mypage.html"), 1) << app.outline();

  // The page's call is not a back-end call: the screen is printed once the grace is over.
  const app::AppActivity activity = app::currentActivity(&app.window());
  EXPECT_EQ(activity.calls, 0);
  app::Settle settle;
  settle.start(0, 0);
  app::AppActivity busyPage = activity;
  busyPage.outsideWork = std::max(busyPage.outsideWork, 1);
  EXPECT_TRUE(settle.look(0, busyPage).has_value());
  EXPECT_FALSE(settle.look(app::SettleTimes::kPictureGrace + kLate, busyPage).has_value());

  app::Printed shown = app::Printed::now();
  std::string screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, HasSubstr("Loading: the web page http://")) << screen;
  EXPECT_THAT(screen, HasSubstr("/public/mypage.html (\"outline\" shows it once loaded)")) << screen;

  app.backend().release("/public/mypage.html");
  app.runUntilIdle();
  EXPECT_FALSE(about->aboutWebView()->isLoading());
  screen = app::screenText(app.window(), shown, 0);
  EXPECT_THAT(screen, Not(HasSubstr("Loading:"))) << screen;
  EXPECT_EQ(app::currentActivity(&app.window()).calls, 0);
}

// Leaving a page that is still loading ends its download: the server sees the connection closed,
// and neither the command that left nor the next one waits for it. A page left for another tab
// loads again when its tab is back.
TEST_F(TerminalScreenTest, AWebPageLeftWhileLoadingLetsItsDownloadGo) {
  struct Case {
    const char* name;
    std::string page;  // the held path
    std::function<std::shared_ptr<ui::ViewController>(const std::string& origin)> make;
    bool byTab;  // left for another tab (else by back)
    std::function<std::shared_ptr<ui::WebView>(const ui::ViewController&)> webView;
  };
  const auto about = [](const std::string&) { return std::make_shared<account::AboutUsVC>(); };
  const auto aboutWeb = [](const ui::ViewController& vc) {
    return dynamic_cast<const account::AboutUsVC&>(vc).aboutWebView();
  };
  const std::vector<Case> cases = {
      {"about page, back", "/public/mypage.html", about, false, aboutWeb},
      {"goods page, back", demo::kDetailPagePath,
       [](const std::string&) {
         auto goods = std::make_shared<catalogue::ShopingDetailsVC>();
         goods->setGoods_commonid("1");
         return goods;
       },
       false,
       [](const ui::ViewController& vc) {
         return dynamic_cast<const catalogue::ShopingDetailsVC&>(vc).goodsDetails();
       }},
      {"payment page, back", "/public/mypage_contact.html",
       [](const std::string& origin) {
         auto pay = std::make_shared<shopping::PayWebView>();
         pay->setUrlStr(origin + "/public/mypage_contact.html");
         return pay;
       },
       false, [](const ui::ViewController& vc) { return dynamic_cast<const shopping::PayWebView&>(vc).payWebView(); }},
      {"about page, another tab", "/public/mypage.html", about, true, aboutWeb},
  };
  launchSignedIn();
  const std::string origin = "http://" + app.backend().host();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int closedBefore = app.backend().closedWhileHeld(c.page);
    app.backend().hold(c.page);
    auto screen = c.make(origin);
    app.screen()->navigationController()->pushViewController(screen, false);
    app.runUntilIdle();
    ASSERT_EQ(app.backend().heldCount(c.page), 1) << app.outline();
    auto web = c.webView(*screen);
    ASSERT_TRUE(web && web->isLoading());

    if (c.byTab) {
      showTab(1);
    } else {
      EXPECT_EQ(app::goBack(app.window()), "");
      app.runUntilIdle();
    }
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(app.backend().waitClosedWhileHeld(c.page, closedBefore + 1, 10)) << "the server still holds " << c.page;
    EXPECT_EQ(app.backend().heldCount(c.page), 0);
    app.runUntilIdle();  // the screen shown now may make calls of its own
    // The screen is printed once idle, and so is the next one.
    for (int command = 0; command < 2; ++command) {
      const app::AppActivity activity = app::currentActivity(&app.window());
      EXPECT_EQ(activity.calls, 0);
      EXPECT_EQ(activity.outsideWork, 0);
      app::Settle settle;
      settle.start(0, 0);
      EXPECT_TRUE(settle.look(0, activity).has_value());
      EXPECT_FALSE(settle.look(app::SettleTimes::kConfirm + kLate, activity).has_value());
    }
    app.backend().release(c.page);

    if (c.byTab) {
      showTab(0);
      EXPECT_EQ(app.screen(), screen);
      EXPECT_FALSE(web->isLoading());
      EXPECT_FALSE(web->page().title.empty()) << "the page loads again once its tab is back";
      app.screen()->navigationController()->popViewControllerAnimated(false);
      app.runUntilIdle();
    }
  }
}

TEST(TerminalCommands, PickExpandsTheHomeFolder) {
  const char* home = std::getenv("HOME");
  ASSERT_TRUE(home && *home);
  const std::string h = home;
  const std::pair<std::string, std::string> cases[] = {
      {"~/Pictures/me.jpg", h + "/Pictures/me.jpg"},
      {"~", h},
      {"/tmp/~/me.jpg", "/tmp/~/me.jpg"},
      {"~other/me.jpg", "~other/me.jpg"},
      {"me.jpg", "me.jpg"},
  };
  for (const auto& [given, expanded] : cases) EXPECT_EQ(app::expandHome(given), expanded) << given;
}

// The command line's error for one option and its value; empty when both are taken.
std::string optionError(std::string flag, std::string value) {
  std::string error, program = "shopclient";
  char* argv[] = {program.data(), flag.data(), value.data()};
  auto options = app::parseOptions(3, argv, error);
  EXPECT_EQ(options.has_value(), error.empty());
  return error;
}

TEST(TerminalCommands, BackendTakesAWebAddressEndingInIndexPhp) {
  const std::string refused = "--backend takes an http:// or https:// address ending in /index.php";
  struct Case {
    std::string address;
    std::string error;  // empty: taken
  };
  const Case cases[] = {
      {"http://shop.example.com/index.php", ""},
      {"https://127.0.0.1:8080/shop/index.php", ""},
      {"http://shop.example.com", refused},
      {"http://shop.example.com/", refused},
      {"http://shop.example.com/index.php/app", refused},
      {"ftp://shop.example.com/index.php", refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(optionError("--backend", c.address), c.error);
  }
}

TEST(TerminalCommands, ScreenSizeOutOfRangeSaysTheRange) {
  struct Case {
    std::string size;
    std::string error;  // empty: taken
  };
  const Case cases[] = {
      {"375x667", ""},
      {"100x4096", ""},
      {"99x568", "--screen 99x568 is out of range: width and height are each from 100 to 4096 points"},
      {"320x5000", "--screen 320x5000 is out of range: width and height are each from 100 to 4096 points"},
      {"320by568", "--screen takes WIDTHxHEIGHT in points, e.g. 375x667"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(optionError("--screen", c.size), c.error);
  }
}

TEST(TerminalCommands, ScrollTakesADirectionOrAName) {
  expectTargetParses({{"scroll down", "down"},
                      {"scroll up", "up"},
                      {"scroll 7100000003", "7100000003"},
                      {"scroll \"大米 5kg\"", "大米 5kg"}},
                     "scroll", "");
  app::ParseResult bare = app::parseCommand("scroll");
  ASSERT_TRUE(bare.command) << bare.error;
  EXPECT_EQ(bare.command->target, "");
  EXPECT_THAT(app::helpText(), HasSubstr("scroll X"));
}

// A "#" that starts a line, or stands between blanks after a command, starts a comment: what the
// README shows can be copied as it is. Quotes keep a " # " in a name or a text; a tag's name
// ("#7") is no comment.
TEST(TerminalCommands, ACommentFollowsBlankSpace) {
  struct Case {
    const char* line;
    const char* word;  // empty: nothing to run
    std::string target;
    std::string text;
  };
  const Case cases[] = {
      {"# a walk", "", "", ""},
      {"   # indented", "", "", ""},
      {"type passwordTextField demo123456   # the password", "type", "passwordTextField", "demo123456"},
      {"tap login:\t# tab before it", "tap", "login:", ""},
      {"tap 种子 #", "tap", "种子", ""},
      {"tap #7", "tap", "#7", ""},
      {"tap a#b", "tap", "a#b", ""},
      {"type remark \"one # two\"   # quoted", "type", "remark", "one # two"},
      {"back   # to the list", "back", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app::ParseResult r = app::parseCommand(c.line);
    EXPECT_EQ(r.error, "");
    if (!*c.word) {
      EXPECT_FALSE(r.command);
      continue;
    }
    ASSERT_TRUE(r.command);
    EXPECT_EQ(std::string(r.command->spec->word), c.word);
    EXPECT_EQ(r.command->target, c.target);
    EXPECT_EQ(r.command->text, c.text);
  }
  EXPECT_THAT(app::helpText(), HasSubstr("comment"));
}

// "wait" takes decimal seconds up to an hour; past it the answer names the limit.
TEST(TerminalCommands, WaitTakesDecimalSecondsUpToAnHour) {
  struct Case {
    const char* line;
    double seconds;  // < 0: refused
    const char* error;
  };
  const Case cases[] = {
      {"wait 2", 2, ""},
      {"wait 0.5", 0.5, ""},
      {"wait 3600", 3600, ""},
      {"wait 3601", -1, "at most 3600 seconds"},
      {"wait 0x10", -1, "decimal digits"},
      {"wait 1e1", -1, "decimal digits"},
      {"wait -1", -1, "decimal digits"},
      {"wait inf", -1, "decimal digits"},
      {"wait 1.2.3", -1, "decimal digits"},
      {"wait .", -1, "decimal digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app::ParseResult r = app::parseCommand(c.line);
    if (c.seconds < 0) {
      EXPECT_FALSE(r.command);
      EXPECT_THAT(r.error, HasSubstr(c.error));
    } else {
      ASSERT_TRUE(r.command) << r.error;
      EXPECT_DOUBLE_EQ(r.command->seconds, c.seconds);
    }
  }
}

// The tally of a run: the first line without its byte-order mark, each failed line once.
TEST(TerminalCommands, TheTallyNamesTheFailedLines) {
  app::LineTally tally;
  EXPECT_EQ(tally.next("\xEF\xBB\xBFswipe left"), "swipe left");
  EXPECT_EQ(tally.next("\xEF\xBB\xBFtap 1"), "\xEF\xBB\xBFtap 1") << "only the file's first line";
  tally.failed();
  tally.failed();
  tally.next("back");
  tally.next("tap 2");
  tally.failed();
  EXPECT_EQ(tally.failedCount(), 2);
  EXPECT_EQ(tally.summary(), "2 of 4 lines failed: lines 2 and 4.");
}

// The README's command table lists what "help" lists, line for line.
TEST(TerminalCommands, TheReadmeTableIsTheHelp) {
  std::ifstream in(std::string(SHOP_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in);
  std::vector<std::string> readme;
  bool inTable = false;
  const std::regex row(R"(^\| `(.+)` \| (.+) \|$)");
  for (std::string line; std::getline(in, line);) {
    if (line == "| command | what it does |") inTable = true;
    else if (inTable && line.empty()) break;
    std::smatch m;
    if (inTable && std::regex_match(line, m, row))
      readme.push_back(std::regex_replace(m[1].str(), std::regex(R"(\\\|)"), "|") + " = " + m[2].str());
  }
  std::vector<std::string> help;
  std::istringstream lines(app::helpText());
  const std::regex helpLine(R"(^  (\S(?:.*?\S)?)  +(\S.*)$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, helpLine)) help.push_back(m[1].str() + " = " + m[2].str());
  }
  EXPECT_GE(help.size(), app::commandTable().size());
  EXPECT_EQ(readme, help);
}

}  // namespace
