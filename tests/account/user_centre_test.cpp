// The user-centre tab: the account answer (shop, masked phone, avatar) on every appearance, and
// the shortcuts.
#include <gtest/gtest.h>

#include <functional>

#include "account/MineAccountVC.h"
#include "account/MineVC.h"
#include "account/SettingVC.h"
#include "catalogue/CollectVC.h"
#include "catalogue/MyfootprintVC.h"
#include "demo/DemoBackend.h"
#include "logic/account/PhoneMask.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "shell/LoginVC.h"
#include "shopping/AllShopViewController.h"
#include "shopping/DetailAddressVC.h"
#include "shopping/WaitGetVC.h"
#include "shopping/WaitPayFirstViewController.h"
#include "shopping/WaitSendVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

using account::MineVC;

// Texts of at least seven characters have their fourth to seventh characters replaced by four
// asterisks; shorter texts come back unchanged. Characters count, not bytes: the eight Chinese
// characters keep their first three and their last one.
TEST(PhoneMaskTest, MasksTheFourthToTheSeventhCharacterOfLongEnoughTexts) {
  struct Case {
    const char* phone;
    const char* shown;
  };
  const Case cases[] = {
      {"13800138000", "138****8000"},       {"1380013", "138****"}, {"138001", "138001"}, {"", ""},
      {"电话号码一二三四", "电话号****四"},
  };
  for (const auto& c : cases) EXPECT_EQ(account::maskedPhone(c.phone), c.shown) << c.phone;
}

// Each test gets the demo backend and the demo sign-in stored before launch, so the tab opens
// signed in and asks for the account.
class UserCentreTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  void SetUp() override {
    demo::installDemo(app.backend());
    shoptest::markStartedBefore();
    shoptest::storeDemoSignIn();
  }

  // A successful answer (code 1) with a fixed shop name. Phone and avatar are JSON values of any
  // kind, so cases can send numbers, null or objects.
  static Value account(const Value& phone, const Value& avatar) {
    return Value{{"code", 1},
                 {"msg", ""},
                 {"data", {{"shop_name", "示范小店"}, {"member_phone", phone}, {"member_avatar", avatar}}}};
  }

  // Launches and switches to the user-centre tab.
  std::shared_ptr<MineVC> showCentre() { return showCentre(app); }
  // Static so that a test can run it on a harness of its own. The idle runs let the launch and the
  // account answer finish. It uses EXPECT rather than ASSERT because a fatal gtest assertion
  // cannot sit in a function returning a value, so callers assert on the result.
  static std::shared_ptr<MineVC> showCentre(shoptest::AppHarness& harness) {
    harness.launch();
    harness.runUntilIdle();
    harness.tap("我的");
    harness.runUntilIdle();
    auto centre = harness.screenAs<MineVC>();
    EXPECT_TRUE(centre) << harness.outline();
    return centre;
  }
};

// "13800138000" shows as "138****8000" in both the label and iphoneMut, while phoneNum keeps the
// raw number. The avatar loads round with a corner radius of 39 and is stored.
TEST_F(UserCentreTest, ShowsTheShopTheMaskedPhoneAndTheAvatarAndStoresTheAvatar) {
  const std::string avatar = "http://127.0.0.1:1/a.png";
  app.backend().answer("app/user/my_account", account("13800138000", avatar));
  auto centre = showCentre();
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->shopName()->text(), "示范小店");
  EXPECT_EQ(centre->phoneNumLabel()->text(), "138****8000");
  EXPECT_EQ(centre->iphoneMut(), "138****8000");
  EXPECT_EQ(centre->phoneNum(), "13800138000");
  EXPECT_EQ(ui::ImageLoader::requestedURL(*centre->headImageView()), avatar);
  EXPECT_EQ(ui::ImageLoader::placeholderName(*centre->headImageView()), "产品图片");
  EXPECT_EQ(centre->headImageView()->layer().cornerRadius, 39);
  EXPECT_TRUE(centre->headImageView()->clipsToBounds());
  auto bar = centre->navigationController()->navigationBar();
  EXPECT_EQ(bar->backgroundImage(ui::BarMetrics::Default).name(), "tabBarBgImage.png");
  EXPECT_EQ(bar->titleTextAttributes().font, ui::Font::boldSystemFont(16));
  EXPECT_EQ(bar->titleTextAttributes().color, ui::Color::black());
  auto settings = std::dynamic_pointer_cast<ui::Button>(centre->navigationItem().rightBarButtonItem()->customView());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->frame(), (ui::Rect{0, 0, 20, 20}));
  EXPECT_EQ(settings->backgroundImage().name(), "设置");
  EXPECT_EQ(settings->title(), "");
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().userImageUrl(), avatar);
  // The account request carries the stored user id and token.
  auto request = app.requestsTo("app/user/my_account").at(0);
  EXPECT_EQ(request.fields.at("user_id"), demo::demoAccount().userId);
  EXPECT_EQ(request.fields.at("token"), demo::demoAccount().token);
}

// Each case runs against one answer. A null stored value means the earlier address was removed,
// not kept.
TEST_F(UserCentreTest, PhoneAndAvatarAnswers) {
  struct Case {
    const char* name;
    Value phone;
    Value avatar;
    const char* shown;
    Value stored;  // the avatar address kept afterwards
  };
  const Case cases[] = {
      {"number", 13912345678LL, "http://127.0.0.1:1/b.png", "139****5678", "http://127.0.0.1:1/b.png"},
      {"short", "12345", "http://127.0.0.1:1/b.png", "12345", "http://127.0.0.1:1/b.png"},
      {"missing phone, null avatar", nullptr, nullptr, "", nullptr},
      // Anything but a text that is an http(s) address with a host counts as no avatar.
      {"javascript avatar", "13912345678", "javascript:alert(1)", "139****5678", nullptr},
      {"file avatar", "13912345678", "file:///etc/passwd", "139****5678", nullptr},
      {"avatar without a host", "13912345678", "http:///b.png", "139****5678", nullptr},
      {"avatar with a bad port", "13912345678", "http://127.0.0.1:x/b.png", "139****5678", nullptr},
      {"avatar with a line break", "13912345678", "http://127.0.0.1:1/b\r\n.png", "139****5678", nullptr},
      {"avatar with a C1 control", "13912345678", "http://127.0.0.1:1/\u009b.png", "139****5678", nullptr},
      {"avatar too long", "13912345678", "http://127.0.0.1:1/" + std::string(core::SaveInfo::kMaxAddressBytes, 'b'),
       "139****5678", nullptr},
      {"object avatar", "13912345678", Value{{"url", "http://127.0.0.1:1/b.png"}}, "139****5678", nullptr},
      {"number avatar", "13912345678", 42, "139****5678", nullptr},
      {"https avatar", "13912345678", "https://127.0.0.1:1/b.png", "139****5678", "https://127.0.0.1:1/b.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness per case, so each launch starts with nothing shown. The shared SaveInfo is
    // seeded again instead.
    shoptest::AppHarness harness;
    demo::installDemo(harness.backend());
    shoptest::markStartedBefore();
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(demo::demoAccount().userId);
    info.setToken(demo::demoAccount().token);
    // An earlier address, so that a null expectation proves a rejected answer removes it rather
    // than leaving it.
    info.setUserImageUrl("http://127.0.0.1:1/old.png");
    harness.backend().answer("app/user/my_account", account(c.phone, c.avatar));
    auto centre = showCentre(harness);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->phoneNumLabel()->text(), c.shown);
    // The raw phone is kept as text: the number 13912345678 becomes "13912345678", and a missing
    // phone becomes empty.
    EXPECT_EQ(centre->phoneNum(), c.phone.is_null() ? "" : sys::textValue(c.phone));
    EXPECT_EQ(core::SaveInfo::shareSaveInfo().userImageUrl(), c.stored);
    // An address that is not kept is not loaded either.
    if (c.stored.is_null() && c.avatar.is_string()) {
      EXPECT_NE(ui::ImageLoader::requestedURL(*centre->headImageView()), c.avatar.get<std::string>());
    }
  }
}

// While the answer is held, the stored address loads with its own placeholder; the answer then
// replaces it.
TEST_F(UserCentreTest, EveryAppearanceAsksAgainAndTheStoredAvatarShowsFirst) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://127.0.0.1:1/stored.png");
  // The first answer is held until the test releases it.
  app.backend().answer("app/user/my_account", account("13800138000", Value("http://127.0.0.1:1/first.png")));
  // The request stays unanswered until it is released.
  app.backend().hold("app/user/my_account");
  app.launch();
  app.runUntilIdle();
  app.tap("我的");
  auto centre = app.screenAs<MineVC>();
  ASSERT_TRUE(centre) << app.outline();
  app.runUntilIdle();
  ASSERT_EQ(app.backend().heldCount("app/user/my_account"), 1);
  EXPECT_EQ(ui::ImageLoader::requestedURL(*centre->headImageView()), "http://127.0.0.1:1/stored.png");
  // This placeholder differs from the one used once an answer is in.
  EXPECT_EQ(ui::ImageLoader::placeholderName(*centre->headImageView()), "Vintrellogo-2");
  app.backend().release("app/user/my_account");
  app.runUntilIdle();
  EXPECT_EQ(ui::ImageLoader::requestedURL(*centre->headImageView()), "http://127.0.0.1:1/first.png");
  EXPECT_EQ(app.requestsTo("app/user/my_account").size(), 1u);

  // Coming back from a pushed screen asks again; the address from the last answer shows first.
  app.backend().answer("app/user/my_account", account("13800138000", Value("http://127.0.0.1:1/new.png")));
  app.tap("footprintClick:");
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<catalogue::MyfootprintVC>()) << app.outline();
  // Popping without animation makes the centre appear again, which sends a new request.
  app.screen()->navigationController()->popViewControllerAnimated(false);
  // Before the new answer arrives, the address from the first answer shows, since that answer
  // stored it.
  EXPECT_EQ(ui::ImageLoader::requestedURL(*centre->headImageView()), "http://127.0.0.1:1/first.png");
  app.runUntilIdle();
  EXPECT_EQ(app.requestsTo("app/user/my_account").size(), 2u);
  EXPECT_EQ(ui::ImageLoader::requestedURL(*centre->headImageView()), "http://127.0.0.1:1/new.png");
}

// A refusal blanks the shop name and shows the default image with no toast. An empty body shows
// the request layer's toast. A server error sets the other image to the product picture. Offline,
// nothing is sent.
TEST_F(UserCentreTest, RefusedAndFailedAnswers) {
  app.backend().answer("app/user/my_account", Value{{"code", 0}, {"msg", "其他"}});
  auto centre = showCentre();
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->shopName()->text(), "");
  EXPECT_EQ(centre->headImageView()->image().name(), "商品默认图");
  EXPECT_TRUE(app.toastTexts().empty());

  // An empty answer shows the request layer's toast and nothing else.
  app.clearToasts();
  app.backend().setFault("app/user/my_account", shoptest::FakeBackend::Fault::EmptyBody);
  // Calling the appearance hook directly repeats the fetch without navigating.
  centre->viewWillAppear(false);
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务器异常"}));
  EXPECT_NE(centre->mineImageView()->image().name(), "产品图片");

  app.backend().setFault("app/user/my_account", shoptest::FakeBackend::Fault::ServerError);
  centre->viewWillAppear(false);
  app.runUntilIdle();
  EXPECT_EQ(centre->mineImageView()->image().name(), "产品图片");

  // Without a network nothing is sent and the screen keeps what it shows.
  app.backend().clearFaults();
  app.backend().answer("app/user/my_account", account("13800138000", "http://127.0.0.1:1/c.png"));
  // The idle run lets the reachability change land before the toasts are cleared.
  app.setReachable(false);
  app.runUntilIdle();
  app.clearToasts();
  // Only requests from the offline appearance are counted.
  app.backend().clearRequests();
  centre->viewWillAppear(false);
  app.runUntilIdle();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务器无响应，请稍后重试"}));
  EXPECT_TRUE(app.requestsTo("app/user/my_account").empty());
  EXPECT_EQ(centre->shopName()->text(), "");
  app.setReachable(true);
  app.runUntilIdle();

  // A refusal with this message, unlike "其他" above, signs out: the login screen comes on top and
  // the token is removed.
  app.backend().answer("app/user/my_account", Value{{"code", 0}, {"msg", "Hacker!"}});
  centre->viewWillAppear(false);
  app.runUntilIdle();
  EXPECT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
}

TEST_F(UserCentreTest, ShortcutsPushTheirScreensWithTheTabBarHidden) {
  struct Case {
    const char* action;
    std::function<bool(const std::shared_ptr<ui::ViewController>&)> is;
  };
  // The null pointer only carries its type; the predicate it returns checks whether a screen casts
  // to that type.
  auto kind = [](auto* sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    return [](const std::shared_ptr<ui::ViewController>& s) { return std::dynamic_pointer_cast<T>(s) != nullptr; };
  };
  const Case cases[] = {
      {"rightBarButton", kind(static_cast<account::SettingVC*>(nullptr))},
      {"collectionViewClick:", kind(static_cast<catalogue::CollectVC*>(nullptr))},
      {"footprintClick:", kind(static_cast<catalogue::MyfootprintVC*>(nullptr))},
      {"parymentClick:",
       [](const auto& s) {
         // Order screens must also have been opened from the user centre, which each one records
         // in its own flag.
         auto l = std::dynamic_pointer_cast<shopping::WaitPayFirstViewController>(s);
         return l && l->isMinePush();
       }},
      {"sendCargoClick:",
       [](const auto& s) {
         auto l = std::dynamic_pointer_cast<shopping::WaitSendVC>(s);
         return l && l->isMineSendPush();
       }},
      {"getCargoClick:",
       [](const auto& s) {
         auto l = std::dynamic_pointer_cast<shopping::WaitGetVC>(s);
         return l && l->isMineGetPush();
       }},
      {"lookAllOrderClick:", kind(static_cast<shopping::AllShopViewController*>(nullptr))},
      {"ManagementAccountClick:", kind(static_cast<shopping::DetailAddressVC*>(nullptr))},
      {"topViewClick:", kind(static_cast<account::MineAccountVC*>(nullptr))},
  };
  auto centre = showCentre();
  ASSERT_TRUE(centre);
  // Each shortcut must push onto the centre's own navigation stack and hide the tab bar, while the
  // centre itself does not ask for the bar to hide when pushed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    app.tap(c.action);
    app.runUntilIdle();
    auto top = app.screen();
    EXPECT_TRUE(c.is(top)) << app.outline();
    EXPECT_EQ(top->navigationController(), centre->navigationController());
    EXPECT_TRUE(centre->tabBarController()->isTabBarHidden());
    EXPECT_FALSE(centre->hidesBottomBarWhenPushed());
    // Back to the centre, so the next shortcut starts from it.
    centre->navigationController()->popToRootViewControllerAnimated(false);
    app.runUntilIdle();
  }
}

}  // namespace

namespace {

// The account page receives the masked phone twice, the shop name, the raw phone and the same head
// image as the centre.
TEST_F(UserCentreTest, TheAccountPageReceivesTheShownValues) {
  app.backend().answer("app/user/my_account", account("13800138000", nullptr));
  auto centre = showCentre();
  ASSERT_TRUE(centre);
  app.tap("topViewClick:");
  app.runUntilIdle();
  auto page = app.screenAs<account::MineAccountVC>();
  ASSERT_TRUE(page) << app.outline();
  EXPECT_EQ(page->bindPhoneNumStr(), "138****8000");
  EXPECT_EQ(page->shopNameStr(), "示范小店");
  EXPECT_EQ(page->accountNameStr(), "138****8000");
  EXPECT_EQ(page->phoneNum(), "13800138000");
  EXPECT_EQ(page->image().name(), centre->headImageView()->image().name());
}

}  // namespace
