/*
 * Traces view controller lifecycle calls through LoggingVC's shared log across navigation pushes
 * and pops, tab switches, modal presentation and dismissal, alerts and window root replacement.
 * Each test clears the log after set-up and then compares the exact order of load, will/did appear
 * and disappear, and release entries. A release is logged only once the test drops its own shared
 * pointers. BarHidingVC records which navigation controller it sees during its disappearance
 * calls, to check that a leaving page keeps its container until didDisappear has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using uitest::Log;
using uitest::LoggingVC;

class ControllerLifecycleTest : public uitest::UiTest {
 protected:
  // Every controller made here writes to the fixture's one log, so entries from different
  // controllers interleave in call order.
  std::shared_ptr<LoggingVC> make(const std::string& name) { return std::make_shared<LoggingVC>(name, log); }
  Log log;
};

TEST_F(ControllerLifecycleTest, PushAndPopCallTheAppearanceMethodsInPlatformOrder) {
  auto a = make("A");
  auto nav = ui::NavigationController::create(a);
  show(nav);
  // show loads the root and makes it appear as soon as the window becomes key and visible.
  EXPECT_EQ(log, (Log{"A.load", "A.willAppear", "A.didAppear"}));

  log.clear();
  auto b = make("B");
  nav->pushViewController(b, true);
  // The pushed controller loads first, then both will calls, then both did calls, with the old
  // controller before the new one in each pair.
  EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(b->navigationController(), nav);
  EXPECT_TRUE(nav->lastOperationAnimated());

  log.clear();
  // Dropping the test's reference leaves the stack as B's last owner, so B.released lands after
  // the pop's calls.
  b.reset();
  nav->popViewControllerAnimated(true);
  EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "B.released"}));
}

TEST_F(ControllerLifecycleTest, PopToAGivenControllerCallsOnlyTheVisibleOnes) {
  auto nav = ui::NavigationController::create(make("A"));
  show(nav);
  auto b = make("B");
  nav->pushViewController(b, false);
  nav->pushViewController(make("C"), false);
  nav->pushViewController(make("D"), false);
  log.clear();
  // Only D, the visible top, and B, the target, get appearance calls; C gets none.
  auto popped = nav->popToViewController(b, true);
  ASSERT_EQ(popped.size(), 2u);
  // popToViewController returns C and D; clearing the result releases them, C first.
  popped.clear();
  EXPECT_EQ(log, (Log{"D.willDisappear", "B.willAppear", "D.didDisappear", "B.didAppear", "C.released", "D.released"}));
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  // The stack answers a copy.
  nav->viewControllers().clear();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ControllerLifecycleTest, TabSwitchLoadsTheNewTabBeforeTheCalls) {
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({make("T0"), make("T1")});
  show(tabs);
  EXPECT_EQ(log, (Log{"T0.load", "T0.willAppear", "T0.didAppear"}));
  log.clear();
  EXPECT_TRUE(tabs->tapTab(1));
  // T1 loads before T0's willDisappear, the same order as a push.
  EXPECT_EQ(log, (Log{"T1.load", "T0.willDisappear", "T1.willAppear", "T0.didDisappear", "T1.didAppear"}));
  log.clear();
  tabs->setSelectedIndex(1);  // same tab: no calls
  EXPECT_TRUE(log.empty());
}

TEST_F(ControllerLifecycleTest, PresentAndDismissAFullScreenStackWhole) {
  auto root = make("Root");
  show(root);
  log.clear();
  auto nav = ui::NavigationController::create(make("P1"));
  bool presented = false;
  // The completion has already run when presentViewController returns, even though the
  // presentation is animated.
  root->presentViewController(nav, true, [&] { presented = true; });
  EXPECT_TRUE(presented);
  EXPECT_EQ(log, (Log{"P1.load", "Root.willDisappear", "P1.willAppear", "Root.didDisappear", "P1.didAppear"}));
  nav->pushViewController(make("P2"), true);
  auto p2 = nav->topViewController();
  EXPECT_EQ(p2->presentingViewController(), root);
  EXPECT_EQ(root->presentedViewController(), nav);
  // The window's top is the top of the presented stack, not the stack's root.
  EXPECT_EQ(window->topViewController(), p2);
  // Only the presented stack's view is on screen.
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews()[0], nav->view());

  log.clear();
  p2.reset();
  nav->topViewController()->dismissViewControllerAnimated(true);  // from inside the stack: the whole stack goes
  // With p2 and nav reset, P1 and P2 are released after the disappearance calls; P1 gets no
  // appearance calls because P2 covered it.
  nav.reset();
  EXPECT_EQ(log, (Log{"P2.willDisappear", "Root.willAppear", "P2.didDisappear", "Root.didAppear", "P1.released",
                      "P2.released"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(window->topViewController(), root);
}

TEST_F(ControllerLifecycleTest, PresentationChainGrowsAndAlertsLeaveThePresenterOnScreen) {
  auto guide = make("Guide");
  show(guide);
  auto login = make("Login");
  guide->presentViewController(login, true);
  auto shell = std::make_shared<ui::TabBarController>();
  shell->setViewControllers({ui::NavigationController::create(make("Home"))});
  login->presentViewController(shell, true);
  EXPECT_EQ(shell->presentingViewController(), login);
  EXPECT_EQ(login->presentingViewController(), guide);
  // Home's title was never set, so the top controller answers an empty string.
  EXPECT_EQ(window->topViewController()->title(), "");
  // The top is Home, the first child of the selected tab's navigation controller.
  EXPECT_EQ(window->topViewController(), shell->selectedViewController()->childViewControllers()[0]);

  // A second presentation from a presenter that already presents is refused.
  auto other = make("Other");
  login->presentViewController(other, false);
  EXPECT_EQ(login->presentedViewController(), shell);

  log.clear();
  // topScreenController is Home, and it stays Home after the alert is up.
  auto home = window->topScreenController();
  auto alert = ui::AlertController::create("", "验证码已发送请查收", ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::create("确定", ui::AlertActionStyle::Default));
  home->presentViewController(alert, true);
  EXPECT_EQ(alert->presentingViewController(), shell);  // the outermost container presents
  EXPECT_TRUE(log.empty()) << "an alert does not take the screen off";
  EXPECT_EQ(window->topViewController(), alert);
  EXPECT_EQ(window->topScreenController(), home);
  // Tapping the button dismisses the alert without any appearance calls back on Home.
  EXPECT_TRUE(alert->tapAction("确定"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(shell->presentedViewController(), nullptr);
}

TEST_F(ControllerLifecycleTest, RootReplacementSwapsTheScreensAndDropsOldPresentations) {
  auto first = make("First");
  show(first);
  first->presentViewController(make("Modal"), false);
  log.clear();
  auto second = make("Second");
  // Replacing the root takes the presented Modal off screen. Second takes Modal's part in the
  // calls, First gets none because it was covered, and Modal is then released.
  window->setRootViewController(second);
  EXPECT_EQ(log, (Log{"Second.load", "Modal.willDisappear", "Second.willAppear", "Modal.didDisappear",
                      "Second.didAppear", "Modal.released"}));
  EXPECT_EQ(window->topViewController(), second);
  // Only the new root's view stays in the window.
  EXPECT_EQ(window->subviews().size(), 1u);
}

// Hides the bar while it is on screen, as full-screen pages do, and notes whether it still had
// its navigation controller in each disappearance call.
class BarHidingVC : public ui::ViewController {
 public:
  // Hides the bar during the appearance calls, so the bar is hidden once the page is on top.
  void viewWillAppear(bool) override {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
  }
  // Shows the bar again before leaving, which needs the navigation controller to still be set in
  // willDisappear.
  void viewWillDisappear(bool) override {
    navInWillDisappear = navigationController();
    if (navInWillDisappear) navInWillDisappear->setNavigationBarHidden(false);
  }
  void viewDidDisappear(bool) override {
    navInDidDisappear = navigationController();
    // Recorded during didDisappear; the test checks separately that the flag is false once the
    // call has returned.
    movingInDidDisappear = isMovingFromParentViewController();
  }
  std::shared_ptr<ui::NavigationController> navInWillDisappear, navInDidDisappear;
  bool movingInDidDisappear = false;
};

TEST_F(ControllerLifecycleTest, LeavingControllersKeepTheirNavigationControllerUntilTheyHaveDisappeared) {
  using Leave = std::function<void(ui::NavigationController&, const std::shared_ptr<ui::ViewController>& root)>;
  // Four ways to take the page off the stack. "pop to a controller" goes back to Root, which pops
  // both Middle and the page.
  const std::vector<std::pair<std::string, Leave>> roads = {
      {"pop", [](auto& nav, auto&) { nav.popViewControllerAnimated(true); }},
      {"pop to root", [](auto& nav, auto&) { nav.popToRootViewControllerAnimated(true); }},
      {"pop to a controller", [](auto& nav, auto& root) { nav.popToViewController(root, true); }},
      {"replace the stack", [](auto& nav, auto&) { nav.setViewControllers({std::make_shared<ui::ViewController>()}); }},
  };
  for (auto& [name, leave] : roads) {
    SCOPED_TRACE(name);
    auto root = make("Root");
    auto nav = ui::NavigationController::create(root);
    show(nav);
    nav->pushViewController(make("Middle"), false);
    auto page = std::make_shared<BarHidingVC>();
    // The page is pushed animated, and its viewWillAppear hides the bar.
    nav->pushViewController(page, true);
    ASSERT_TRUE(nav->isNavigationBarHidden());
    // Covered by another controller, it stays in the stack.
    nav->pushViewController(make("Cover"), false);
    // The page was covered, not removed, so its disappearance calls ran with movingInDidDisappear
    // false.
    EXPECT_FALSE(page->movingInDidDisappear);
    // Popping Cover brings the page back, and its viewWillAppear hides the bar again.
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(nav->isNavigationBarHidden());

    leave(*nav, root);
    EXPECT_EQ(page->navInWillDisappear, nav);
    EXPECT_EQ(page->navInDidDisappear, nav);
    EXPECT_TRUE(page->movingInDidDisappear);
    // isMovingFromParentViewController is true only during the calls and false afterwards.
    EXPECT_FALSE(page->isMovingFromParentViewController());
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the bar comes back";
    EXPECT_EQ(page->navigationController(), nullptr) << "and the page has left the stack";
    EXPECT_EQ(page->parentViewController(), nullptr);
    // The recorded pointers hold nav; dropping them lets this road's nav go before the next road
    // builds its own.
    page->navInWillDisappear.reset();
    page->navInDidDisappear.reset();
  }
}

TEST_F(ControllerLifecycleTest, ADismissedStackKeepsItsNavigationControllerThroughTheDisappearance) {
  auto root = make("Root");
  show(root);
  auto page = std::make_shared<BarHidingVC>();
  auto nav = ui::NavigationController::create(make("P1"));
  root->presentViewController(nav, false);
  nav->pushViewController(page, false);
  ASSERT_TRUE(nav->isNavigationBarHidden());
  // The dismissal is called on the page rather than on the presented navigation controller, yet
  // the whole stack goes and the page's disappearance calls run.
  page->dismissViewControllerAnimated(true);
  EXPECT_EQ(page->navInWillDisappear, nav);
  EXPECT_EQ(page->navInDidDisappear, nav);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  // Drops the page's hold on nav, so the two do not keep each other alive if nav still has the
  // page in its stack.
  page->navInWillDisappear.reset();
  page->navInDidDisappear.reset();
}

TEST_F(ControllerLifecycleTest, ContainedControllersFindTheirContainersAndOthersGetNull) {
  auto a = make("A");
  EXPECT_EQ(a->navigationController(), nullptr);
  EXPECT_EQ(a->tabBarController(), nullptr);
  auto nav = ui::NavigationController::create(a);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({nav});
  // Container lookups work before anything is shown: a finds nav, and through it tabs.
  EXPECT_EQ(a->navigationController(), nav);
  EXPECT_EQ(a->tabBarController(), tabs);
  EXPECT_FALSE(a->isViewLoaded()) << "nothing is on screen yet";

  show(tabs);
  auto pushed = make("Pushed");
  pushed->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(pushed, true);
  // hidesBottomBarWhenPushed hides the tab bar while Pushed is on the stack.
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  nav->popViewControllerAnimated(true);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
}

}  // namespace
