/*
 * Tests the shared screen parts: GHControl's static checks and helpers, the debounced button
 * handler, the view-part builders, the wiring that sends control events and notifications to a
 * screen's members, the root screen's navigation styling, and PagedList paging against the fake
 * back end. Wiring and handlers hold their screen weakly, so several tests release the screen and
 * then fire events to show it is neither kept alive nor called. Timing tests use the CoreTest
 * clock and move the main run loop by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AppTest.h"
#include "logic/core/net/NetworkPresence.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TestApi.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/PagedList.h"
#include "screenparts/RootVC.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "tests/logic/CoreTest.h"

namespace {

struct PhoneCase {
  const char* text;
  bool valid;
};

// Lets gtest print a failing case as its quoted text and validity.
void PrintTo(const PhoneCase& c, std::ostream* os) { *os << '"' << c.text << '"' << (c.valid ? " valid" : " invalid"); }

class PhoneTest : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneTest, MainlandMobileNumbers) {
  EXPECT_EQ(screenparts::GHControl::lengalPhoneNumber(GetParam().text), GetParam().valid) << GetParam().text;
}

// 180 passes while 181 and 170 fail, so the prefix matters as well as the length. Ten or twelve
// digits, an inner space or empty text fail.
INSTANTIATE_TEST_SUITE_P(Numbers, PhoneTest,
                         ::testing::Values(PhoneCase{"13412345678", true}, PhoneCase{"14712345678", true},
                                           PhoneCase{"14512345678", true}, PhoneCase{"13312345678", true},
                                           PhoneCase{"18012345678", true}, PhoneCase{"18112345678", false},
                                           PhoneCase{"17012345678", false}, PhoneCase{"1341234567", false},
                                           PhoneCase{"1341234 678", false}, PhoneCase{"134123456789", false},
                                           PhoneCase{"", false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so empty
                           // text becomes Empty and spaces become underscores, for example
                           // 1341234_678Invalid.
                           std::string n = *info.param.text ? info.param.text : "Empty";
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n + (info.param.valid ? "Valid" : "Invalid");
                         });

TEST(GHControlTest, NameCheckAcceptsOnlyChineseCharacters) {
  // The check passes only on non-empty text made of Chinese characters, so a digit or a Latin
  // letter anywhere fails it.
  EXPECT_TRUE(screenparts::GHControl::validateIdentityCard("张三"));
  EXPECT_FALSE(screenparts::GHControl::validateIdentityCard(""));
  EXPECT_FALSE(screenparts::GHControl::validateIdentityCard("张3"));
  EXPECT_FALSE(screenparts::GHControl::validateIdentityCard("张a"));
}

TEST(GHControlTest, AddOneReadsTheTextsIntegerValue) {
  // A leading space is skipped and trailing letters are ignored, so " 41abc" reads 41 and answers
  // "42". Text with no number counts as 0 and answers "1".
  EXPECT_EQ(screenparts::GHControl::addOneByIntegerString(" 41abc"), "42");
  EXPECT_EQ(screenparts::GHControl::addOneByIntegerString("-3"), "-2");
  EXPECT_EQ(screenparts::GHControl::addOneByIntegerString("x"), "1");
}

class NetworkCheckTest : public CoreTest {};

TEST_F(NetworkCheckTest, FollowsTheNoNetworkFlag) {
  // The check follows only NetworkPresence's no-network flag, which is cleared at the start under
  // CoreTest.
  EXPECT_TRUE(screenparts::GHControl::isExistNetwork());
  core::NetworkPresence::setNoNetwork(true);
  EXPECT_FALSE(screenparts::GHControl::isExistNetwork());
  core::NetworkPresence::setNoNetwork(false);
  EXPECT_TRUE(screenparts::GHControl::isExistNetwork());
}

class RegionKeysTest : public CoreTest {};

TEST_F(RegionKeysTest, DefultsForEmptyLeavesEmptyTextsNotAbsentKeys) {
  auto& defaults = sys::UserDefaults::standard();
  // city_name is set first to show that an existing value is replaced by empty text too, not only
  // absent keys filled.
  defaults.setObject("city_name", "郑州市");
  screenparts::GHControl::defultsForEmpty();
  for (const char* key : {"province_name", "province_id", "city_name", "city_id", "county_name", "county_id",
                          "town_name", "town_id", "village_name", "village_id"})
    EXPECT_EQ(defaults.objectForKey(key), "") << key;
}

class DebounceTest : public CoreTest {
 protected:
  // Presses at the given offsets (ms from the first); answers the offsets at which the callback ran.
  std::vector<int> run(const std::vector<int>& pressesMs) {
    auto button = std::make_shared<ui::Button>();
    std::vector<int> ran;
    const double start = clock_->now();
    // Elapsed seconds are turned into milliseconds and rounded to the nearest one to absorb
    // floating-point error.
    screenparts::setOnButtonPressedHandler(*button, [&] { ran.push_back(int((clock_->now() - start) * 1000 + 0.5)); });
    int at = 0;
    for (int t : pressesMs) {
      // Advances by the gap since the previous press, so each tap lands at its absolute offset.
      sys::RunLoop::main().advance((t - at) / 1000.0);
      at = t;
      ui::test::tap(*button);
    }
    // A final second lets the delayed callback of the last accepted press run.
    sys::RunLoop::main().advance(1.0);
    return ran;
  }
};

TEST_F(DebounceTest, AcceptsPressesHalfASecondAfterTheLastAcceptedOne) {
  struct Case {
    std::vector<int> presses;
    std::vector<int> runs;  // each 100 ms after its accepted press
  };
  // The window runs from the last accepted press: in {0,300,450,900}, 300 and 450 fall within 500
  // ms of 0 and are dropped, and 900 is accepted even though it is only 450 ms after 450. In
  // {0,499,500}, a press exactly 500 ms later is accepted.
  const Case cases[] = {
      {{0}, {100}},
      {{0, 300, 600}, {100, 700}},
      {{0, 300, 450, 900}, {100, 1000}},
      {{0, 499, 500}, {100, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.presses), c.runs);
}

TEST_F(DebounceTest, APressAfterTheClockWentBackIsAccepted) {
  auto button = std::make_shared<ui::Button>();
  int runs = 0;
  screenparts::setOnButtonPressedHandler(*button, [&] { ++runs; });
  ui::test::tap(*button);
  // Moving the clock back 0.6 s puts now before the last accepted press, and the second tap must
  // still be accepted: 2 runs.
  clock_->set(clock_->now() - 0.6);
  ui::test::tap(*button);
  sys::RunLoop::main().advance(1.0);
  EXPECT_EQ(runs, 2);
  // A new callback starts over.
  screenparts::setOnButtonPressedHandler(*button, [&] { runs += 10; });
  // Setting a new handler resets the last pressed time to 0, so the next tap runs at once and adds
  // 10, giving 12.
  EXPECT_EQ(screenparts::lastPressedTime(*button), 0);
  ui::test::tap(*button);
  sys::RunLoop::main().advance(1.0);
  EXPECT_EQ(runs, 12);
}

// Adds nothing, so the test sees only what RootVC itself sets up.
class PlainScreen : public screenparts::RootVC {};

class TappedScreen : public ui::ViewController {
 public:
  void buttonTapped(ui::Button& sender) { tappedTags.push_back(sender.tag()); }
  std::vector<int> tappedTags;
};

TEST(ViewPartsTest, PartsAreNamedAddedKeptAndTapsReachTheScreenWhileItLives) {
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
  std::weak_ptr<ui::Label> kept;
  // addLabel stores the label in kept, names it for lookup and applies only the style fields
  // given.
  auto label = screenparts::addLabel(*parent, kept, "priceLabel", ui::Rect{1, 2, 30, 10},
                                     {.font = ui::Font::systemFont(12), .color = ui::Color::grey(), .lines = 2});
  EXPECT_EQ(kept.lock(), label);
  EXPECT_EQ(parent->viewWithOutletName("priceLabel"), label);
  EXPECT_EQ(label->frame(), (ui::Rect{1, 2, 30, 10}));
  EXPECT_EQ(label->font(), ui::Font::systemFont(12));
  EXPECT_EQ(label->textColor(), ui::Color::grey());
  EXPECT_EQ(label->numberOfLines(), 2);
  // Compared with a fresh label, so an unset field keeps the default.
  EXPECT_EQ(label->textAlignment(), ui::Label().textAlignment());  // not given: left as it was

  // A part made by a factory keeps the factory's look.
  auto made = screenparts::addPart(*parent, "caption",
                                   screenparts::GHControl::createLabelWithFrame({0, 0, 60, 30}, 14, "订单号:"));
  EXPECT_EQ(parent->viewWithOutletName("caption"), made);
  EXPECT_EQ(made->text(), "订单号:");
  EXPECT_TRUE(made->adjustsFontSizeToFitWidth());

  std::weak_ptr<ui::Button> keptButton;
  auto button = screenparts::addImageButton(*parent, keptButton, "addButton", ui::Rect{0, 0, 36, 36}, "加入购物车");
  EXPECT_EQ(button->image().name(), "加入购物车");
  button->setTag(4);
  auto screen = std::make_shared<TappedScreen>();
  // The member is reached through the screen passed here together with its action name.
  screenparts::onTap(*button, screen, "buttonTapped:", &TappedScreen::buttonTapped);
  ui::test::tap(*button);
  EXPECT_EQ(screen->tappedTags, std::vector<int>{4});

  std::weak_ptr<TappedScreen> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());  // the button does not keep its screen
  // No assertion: the tap must neither reach the destroyed screen nor crash.
  ui::test::tap(*button);       // and a tap after the screen went does nothing
}

// Records which of its members the wiring called, and with what.
class WiredScreen : public ui::ViewController {
 public:
  // The Control& member accepts any control.
  void anyControl(ui::Control& sender) { calls.push_back("control " + std::to_string(sender.tag())); }
  void buttonOnly(ui::Button& sender) { calls.push_back("button " + std::to_string(sender.tag())); }
  // The pointer member distinguishes a button from a plain control: it is handed null for a
  // control that is no button.
  void buttonPointer(ui::Button* sender) {
    calls.push_back(sender ? "pointer " + std::to_string(sender->tag()) : "null");
  }
  void nothing() { calls.push_back("nothing"); }
  void notified(const sys::Notification& n) { calls.push_back("notified " + sys::textValue(n.userInfo)); }
  std::vector<std::string> calls;
};

using WiringTest = CoreTest;

TEST_F(WiringTest, ControlActionsReachTheMemberAsTheKindOfControlItTakes) {
  struct Case {
    const char* name;
    // A plain function pointer, so each case's captureless lambda converts to it.
    void (*wire)(ui::Control&, const std::shared_ptr<WiredScreen>&);
    std::vector<std::string> onButton;
    std::vector<std::string> onPlainControl;
  };
  // Each case wires one member to a button and to a plain control, both tagged 7. A Button& member
  // is skipped for the plain control, a Button* member gets null, and Control& and no-argument
  // members run for both. The no-argument member's name has no colon.
  const Case cases[] = {
      {"control",
       [](ui::Control& c, const std::shared_ptr<WiredScreen>& s) {
         screenparts::onTap(c, s, "a:", &WiredScreen::anyControl);
       },
       {"control 7"},
       {"control 7"}},
      {"button",
       [](ui::Control& c, const std::shared_ptr<WiredScreen>& s) {
         screenparts::onTap(c, s, "a:", &WiredScreen::buttonOnly);
       },
       {"button 7"},
       {}},  // not called for a control that is no button
      {"pointer",
       [](ui::Control& c, const std::shared_ptr<WiredScreen>& s) {
         screenparts::onTap(c, s, "a:", &WiredScreen::buttonPointer);
       },
       {"pointer 7"},
       {"null"}},
      {"nothing",
       [](ui::Control& c, const std::shared_ptr<WiredScreen>& s) {
         screenparts::onTap(c, s, "a", &WiredScreen::nothing);
       },
       {"nothing"},
       {"nothing"}},
  };
  for (const Case& c : cases) {
    auto screen = std::make_shared<WiredScreen>();
    auto button = std::make_shared<ui::Button>();
    auto plain = std::make_shared<ui::Control>();
    button->setTag(7);
    plain->setTag(7);
    c.wire(*button, screen);
    c.wire(*plain, screen);
    ui::test::tap(button);
    EXPECT_EQ(screen->calls, c.onButton) << c.name;
    // Cleared between the two taps so each list shows only one control's calls.
    screen->calls.clear();
    ui::test::tap(plain);
    EXPECT_EQ(screen->calls, c.onPlainControl) << c.name;
  }
}

TEST_F(WiringTest, OtherControlEventsReachTheMemberOnlyForTheirEvents) {
  auto screen = std::make_shared<WiredScreen>();
  auto toggle = std::make_shared<ui::Switch>();
  toggle->setTag(3);
  screenparts::onControlEvent(*toggle, screen, "switchPush:", &WiredScreen::anyControl, ui::ControlEvent::ValueChanged);
  // A tap on a switch flips it, giving one value change and no touch-up action.
  ui::test::tap(toggle);  // a tap flips the switch: one value change, no touch-up action
  EXPECT_EQ(screen->calls, std::vector<std::string>{"control 3"});
  // Firing touch-up directly must not reach a member wired only for ValueChanged.
  toggle->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  EXPECT_EQ(screen->calls.size(), 1u);
}

TEST_F(WiringTest, DebouncedPressesReachTheMemberWhileTheScreenLives) {
  auto screen = std::make_shared<WiredScreen>();
  auto button = std::make_shared<ui::Button>();
  // This overload sends each accepted press to the screen's member while the screen lives.
  screenparts::setOnButtonPressedHandler(*button, screen, &WiredScreen::nothing);
  ui::test::tap(button);
  ui::test::tap(button);  // within the debounce interval
  sys::RunLoop::main().advance(1.0);
  EXPECT_EQ(screen->calls, std::vector<std::string>{"nothing"});

  std::weak_ptr<WiredScreen> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());  // the button does not keep its screen
  ui::test::tap(button);
  sys::RunLoop::main().advance(1.0);  // and a press after the screen went does nothing
}

TEST_F(WiringTest, NotificationsReachTheMemberWhileTheScreenLivesAndTheTokenIsKept) {
  auto& centre = sys::NotificationCenter::defaultCenter();
  auto screen = std::make_shared<WiredScreen>();
  // observe returns a token that holds the observation. A member taking the notification gets its
  // userInfo, here "北京"; a no-argument member is just called.
  auto withNote = screenparts::observe("cityName", screen, &WiredScreen::notified);
  auto without = screenparts::observe("isReferred", screen, &WiredScreen::nothing);
  centre.post("cityName", nullptr, "北京");
  centre.post("isReferred");
  // Nothing observes "other", so it adds no call.
  centre.post("other");
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"notified 北京", "nothing"}));

  without.reset();  // releasing the token ends the observation
  centre.post("isReferred");
  EXPECT_EQ(screen->calls.size(), 2u);

  std::weak_ptr<WiredScreen> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());  // the observer does not keep its screen
  // The post after the screen has gone must not call it.
  centre.post("cityName", nullptr, "上海");
}

class RootVCTest : public CoreTest {};

TEST_F(RootVCTest, StylesTheStackAndPopsWithTheBackButton) {
  auto first = std::make_shared<ui::ViewController>();
  auto nav = ui::NavigationController::create(first);
  nav->loadViewIfNeeded();
  auto screen = std::make_shared<PlainScreen>();
  nav->pushViewController(screen, false);
  // The view is loaded after the push so RootVC's setup runs inside the navigation stack and
  // styles its bar.
  screen->loadViewIfNeeded();

  auto bar = nav->navigationBar();
  EXPECT_EQ(bar->backgroundImage(ui::BarMetrics::Default).name(), "tabBarBgImage.png");
  EXPECT_EQ(bar->titleTextAttributes().font, ui::Font::boldSystemFont(14));
  EXPECT_EQ(bar->titleTextAttributes().color, ui::Color::black());
  auto left = screen->leftNavBtn();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->frame(), (ui::Rect{0, 0, 20, 20}));
  EXPECT_EQ(left->backgroundImage().name(), "返回");
  EXPECT_EQ(screen->navigationItem().leftBarButtonItem()->customView(), left);
  EXPECT_EQ(screen->rightNavBtn()->backgroundImage().name(), "rightBarBtnBg.png");

  // The right button must not pop, while the left one pops back to first.
  ui::test::tap(*screen->rightNavBtn());
  EXPECT_EQ(nav->topViewController(), screen);
  ui::test::tap(*left);
  EXPECT_EQ(nav->topViewController(), first);
}

// The paged-list piece against the fake back end.
class PagedListTest : public AppTest {
 protected:
  void SetUp() override {
    // The login screen gives the list a host screen to show its toasts on.
    launchToLogin();
    table = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    app.screen()->view()->addSubview(table);
    list =
        std::make_shared<screenparts::PagedList>(app.screen(), table, "app/User/my_footprint", Value{{"user_id", "7"}});
    // onLoad sets the page to 2, the next page the footer asks for after page 1.
    list->setOnLoad([this](const Value& answer) {
      ++loads;
      list->setPage(2);
      lastAnswer = answer;
    });
    // An empty list in the answer ends the paging with NoMoreData; any items count as appended.
    list->setOnMore([this](const Value& answer) {
      ++mores;
      return sys::member(answer, "data")["list"].empty() ? screenparts::PagedList::More::NoMoreData
                                                         : screenparts::PagedList::More::Appended;
    });
    list->addRefreshHeaderAndFooter();
    // Pages past `pages` answer code 1 with an empty list. The others answer with the fixture's
    // code and msg and a list holding the page number, so cases can turn answers into refusals.
    app.backend().on("app/User/my_footprint", [this](const shoptest::FakeBackend::Request& r) -> Value {
      int page = std::stoi(r.fields.at("page"));
      if (page > pages) return Value{{"code", 1}, {"data", {{"list", Value::array()}}}};
      return Value{{"code", code}, {"msg", msg}, {"data", {{"list", {page}}}}};
    });
  }
  ui::RefreshState header() { return table->refreshHeader()->state(); }
  ui::RefreshState footer() { return table->refreshFooter()->state(); }
  // Reads the page field of the latest request sent.
  std::string lastPage() { return app.requests().back().fields["page"]; }

  std::shared_ptr<ui::ScrollView> table;
  std::shared_ptr<screenparts::PagedList> list;
  // With pages at 2, pages 1 and 2 carry data and page 3 is empty.
  int loads = 0, mores = 0, pages = 2, code = 1;
  std::string msg = "";
  Value lastAnswer;
};

TEST_F(PagedListTest, PullsDownPageOneAndUpThroughThePagesUntilNoMoreData) {
  // Trace: page 1 loads and onLoad sets 2, a pull-up fetches 2 and is appended so the page moves
  // to 3, and the next pull-up fetches 3, finds it empty and ends in NoMoreData with the page
  // still 3.
  list->beginRefresh();
  EXPECT_EQ(header(), ui::RefreshState::Refreshing);
  app.runUntilIdle();
  EXPECT_EQ(header(), ui::RefreshState::Idle);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(lastPage(), "1");
  EXPECT_EQ(app.requests().back().fields["user_id"], "7");

  app.pullUp();
  app.runUntilIdle();
  // Lets the scroll settle before the footer state is read.
  app.advance(ui::ScrollView::kDecelerationTime);
  EXPECT_EQ(lastPage(), "2");
  EXPECT_EQ(list->page(), 3);
  EXPECT_EQ(footer(), ui::RefreshState::Idle);

  app.pullUp();
  app.runUntilIdle();
  app.advance(ui::ScrollView::kDecelerationTime);
  EXPECT_EQ(lastPage(), "3");
  EXPECT_EQ(footer(), ui::RefreshState::NoMoreData);
  EXPECT_EQ(list->page(), 3);

  // A pull-down starts over and clears the no-more-data state.
  app.pullDown();
  // The pull-down resets the footer at once, before its answer arrives, and onLoad then sets the
  // page back to 2.
  EXPECT_EQ(footer(), ui::RefreshState::Idle);
  app.runUntilIdle();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(list->page(), 2);
}

TEST_F(PagedListTest, WithoutNetworkShowsTheToastAndEndsRefreshing) {
  // Without network both refresh paths end immediately, each showing the no-response toast, and no
  // request is sent.
  core::NetworkPresence::setNoNetwork(true);
  list->beginRefresh();
  EXPECT_EQ(header(), ui::RefreshState::Idle);
  list->loadMore();
  EXPECT_EQ(footer(), ui::RefreshState::Idle);
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务器无响应，请稍后重试", "服务器无响应，请稍后重试"}));
  EXPECT_TRUE(app.requests().empty());
}

TEST_F(PagedListTest, FooterEndsOnEveryBranch) {
  struct Case {
    const char* name;
    int code;
    const char* msg;
    shoptest::FakeBackend::Fault fault;
  };
  // Two refusals with code 0, one transport error and one empty body. On each, the footer ends
  // idle, the page stays 2, onMore never runs, and a following pull-down also ends idle.
  const Case cases[] = {
      {"refused", 0, "错误", shoptest::FakeBackend::Fault::None},
      {"hacker", 0, "Hacker!", shoptest::FakeBackend::Fault::None},
      {"transport", 1, "", shoptest::FakeBackend::Fault::ServerError},
      {"empty", 1, "", shoptest::FakeBackend::Fault::EmptyBody},
  };
  // Set once: no case appends, so the page stays 2 across all rows.
  list->setPage(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    code = c.code;
    msg = c.msg;
    app.backend().setFault("app/User/my_footprint", c.fault);
    table->refreshFooter()->beginRefreshing();
    EXPECT_EQ(footer(), ui::RefreshState::Refreshing);
    app.runUntilIdle();
    EXPECT_EQ(footer(), ui::RefreshState::Idle);
    EXPECT_EQ(list->page(), 2);
    EXPECT_EQ(mores, 0);
    table->refreshHeader()->beginRefreshing();
    app.runUntilIdle();
    EXPECT_EQ(header(), ui::RefreshState::Idle);
  }
}

TEST_F(PagedListTest, GateEndsInNoMoreDataBeforeTheCodeTest) {
  // The gate is asked before the answer's code: with code 0 the answer would be a refusal, yet the
  // footer ends in NoMoreData and onMore never runs.
  list->setMoreGate([this](const Value& answer) {
    return list->page() > sys::intValue(sys::member(sys::member(answer, "data"), "pageamount"));
  });
  code = 0;
  msg = "其他";
  list->setPage(2);
  list->loadMore();
  app.runUntilIdle();
  EXPECT_EQ(footer(), ui::RefreshState::NoMoreData);
  EXPECT_EQ(mores, 0);
}

TEST_F(PagedListTest, ALoadMoreAnswerAfterANewerLoadIsDropped) {
  list->setPage(2);
  list->loadMore();  // in flight
  // The later load outdates the load-more in flight, so only the load's answer is used: one load,
  // page 2 from onLoad, no more-call, and both refresh views idle.
  list->load();      // a newer load starts before it is answered
  app.runUntilIdle();
  EXPECT_EQ(mores, 0);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(list->page(), 2);
  EXPECT_EQ(footer(), ui::RefreshState::Idle);
  EXPECT_EQ(header(), ui::RefreshState::Idle);
}

}  // namespace
