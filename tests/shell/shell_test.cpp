/*
 * Tests the app shell in two launch paths on the fake backend. ShellTest stores a sign-in, gives
 * the token refresh an answer with the same member and token, marks the app as started before, and
 * then expects a MainTabBar at the window's root. Those tests check the four tab stacks, their
 * titles, images and title colours, and that posting isReferred switches to the first tab.
 * GuideTest launches without those steps and expects the guide screen as root, with a two-page
 * scroll view and a page control. It also checks that dragging past the last page by more than
 * thirty points presents the login screen.
 */
#include <gtest/gtest.h>

#include "AppTest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "shell/GuiteVC.h"
#include "shell/LoginVC.h"
#include "shell/MainTabBar.h"
#include "testing/ViewLookup.h"

namespace {

class ShellTest : public AppTest {
 protected:
  std::shared_ptr<shell::MainTabBar> launchToShell() {
    // The token and the edit_user_token answer are set before launch, so the refresh that launch
    // may send is answered with the member id and token that were stored.
    app.backend().setToken("7", "tok");
    app.backend().answer("app/User/edit_user_token",
                         Value{{"code", 1}, {"data", {{"token", "tok"}, {"member_id", "7"}}}});
    storeSignIn("7", "tok");
    markStartedBefore();
    app.launch();
    app.runUntilIdle();
    // Null when the root is not the tab bar, which each test asserts before use.
    return std::dynamic_pointer_cast<shell::MainTabBar>(app.window().rootViewController());
  }
};

TEST_F(ShellTest, FourStacksWithTheirTitlesAndImages) {
  auto shell = launchToShell();
  ASSERT_TRUE(shell);
  struct Expected {
    const char* screenTitle;
    const char* tabTitle;
  };
  // Only the fourth tab's title differs from its root screen's title.
  const Expected expected[] = {{"首页", "首页"}, {"分类", "分类"}, {"购物车", "购物车"}, {"个人中心", "我的"}};
  auto items = shell->tabBar()->items();
  ASSERT_EQ(items.size(), 4u);
  ASSERT_EQ(shell->viewControllers().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers()[i]);
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->viewControllers().front()->title(), expected[i].screenTitle);
    EXPECT_EQ(items[i]->title(), expected[i].tabTitle);
    EXPECT_EQ(items[i]->image().name(), expected[i].tabTitle);
    // The selected image's name is the tab title with a fixed suffix.
    EXPECT_EQ(items[i]->selectedImage().name(), std::string(expected[i].tabTitle) + "@（选中）");
    EXPECT_TRUE(items[i]->image().isAlwaysOriginal());
    EXPECT_TRUE(items[i]->selectedImage().isAlwaysOriginal());
    EXPECT_FALSE(items[i]->badgeValue().has_value());
  }
  EXPECT_EQ(ui::TabBarItem::appearanceTitleTextAttributes(ui::ControlState::Normal).color,
            ui::Color::rgba(0.69, 0.69, 0.69));
  EXPECT_EQ(ui::TabBarItem::appearanceTitleTextAttributes(ui::ControlState::Selected).color,
            ui::Color::rgba(0.98, 0.44, 0.02));
  EXPECT_TRUE(shell->tabBar()->shadowImage().isEmptyImage());
  EXPECT_TRUE(shell->tabBar()->backgroundImage().isNull());
}

TEST_F(ShellTest, IsReferredSelectsHome) {
  auto shell = launchToShell();
  ASSERT_TRUE(shell);
  // Another tab is selected first, so the return to index 0 can only come from the notification.
  shell->tapTab(2);
  ASSERT_EQ(shell->selectedIndex(), 2u);
  sys::NotificationCenter::defaultCenter().post("isReferred");
  EXPECT_EQ(shell->selectedIndex(), 0u);
}

class GuideTest : public AppTest {
 protected:
  void SetUp() override {
    app.launch();
    guide = std::dynamic_pointer_cast<shell::GuiteVC>(app.window().rootViewController());
    ASSERT_TRUE(guide);
    scroll = app.findAs<ui::ScrollView>("guideScrollView");
    ASSERT_TRUE(scroll);
    width = scroll->frame().width();
  }
  // A flick to the second page that comes to rest there.
  void pageToSecond() {
    app.drag(scroll, {width / 3, 0}, {800, 0});
    // Advancing by the deceleration time lets the scroll view settle, so the page read afterwards
    // is the resting page.
    app.advance(ui::ScrollView::kDecelerationTime);
  }
  std::shared_ptr<shell::GuiteVC> guide;
  std::shared_ptr<ui::ScrollView> scroll;
  double width = 0;
};

TEST_F(GuideTest, TwoPicturesWithMarginsOverWhite) {
  EXPECT_EQ(scroll->contentSize(), (ui::Size{2 * width, 0}));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_EQ(scroll->backgroundColor(), ui::Color::white());
  ASSERT_EQ(scroll->subviews().size(), 2u);
  double height = scroll->frame().height();
  for (int i = 0; i < 2; ++i) {
    auto picture = shoptest::findImage(*scroll, "index" + std::to_string(i + 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().name(), "index" + std::to_string(i + 1));
    // Each picture has 20-point left and top margins and is 40 narrower and 100 shorter than the
    // page. For example, page two starts at x = width + 20.
    EXPECT_EQ(picture->frame(), (ui::Rect{i * width + 20, 20, width - 40, height - 100}));
  }
  EXPECT_EQ(guide->pageControl()->numberOfPages(), 2);
  EXPECT_EQ(guide->pageControl()->currentPage(), 0);
}

TEST_F(GuideTest, PageControlFollowsTheSettledPage) {
  pageToSecond();
  // The settled offset equals one page width, which is the second page.
  EXPECT_EQ(scroll->contentOffset().x, width);
  EXPECT_EQ(guide->pageControl()->currentPage(), 1);
  EXPECT_FALSE(guide->presentedViewController());
}

struct OverdragCase {
  double beyond;
  bool opensLogin;
};

void PrintTo(const OverdragCase& c, std::ostream* os) {
  *os << c.beyond << " points beyond the last page" << (c.opensLogin ? ", opens the login screen" : ", stays");
}

class GuideOverdragTest : public GuideTest, public ::testing::WithParamInterface<OverdragCase> {};

TEST_P(GuideOverdragTest, LeavingNeedsMoreThanThirtyPoints) {
  pageToSecond();
  // The drag starts beyond the second page's offset by the case's distance. 30 points stays and 31
  // presents the login, so the threshold is strictly more than thirty.
  app.drag(scroll, {width + GetParam().beyond, 0}, {600, 0});
  app.advance(ui::ScrollView::kDecelerationTime);
  auto login = std::dynamic_pointer_cast<shell::LoginVC>(guide->presentedViewController());
  EXPECT_EQ(login != nullptr, GetParam().opensLogin);
  if (login) {
    // A login opened from the guide reports not_loginOut as false.
    EXPECT_FALSE(login->not_loginOut());
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, GuideOverdragTest,
                         ::testing::Values(OverdragCase{30, false}, OverdragCase{31, true}),
                         [](const auto& info) { return "Beyond" + std::to_string(int(info.param.beyond)); });

}  // namespace
