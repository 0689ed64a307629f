/*
 * Builds a two-screen TopRootVC navigation stack and loads the pushed screen. It checks the
 * screen's left bar button: a 20 by 20 button with backBarIcon.png under a bold 14-point bar
 * title. Tapping it must pop the stack back to the root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestApi.h"
#include "shell/TopRootVC.h"
#include "testing/AppHarness.h"

namespace {

TEST(TopRootVCTest, BarButtonsAndBackPop) {
  shoptest::AppHarness app;
  auto root = std::make_shared<shell::TopRootVC>();
  auto second = std::make_shared<shell::TopRootVC>();
  auto nav = std::make_shared<ui::NavigationController>(root);
  nav->pushViewController(second, false);
  second->loadViewIfNeeded();
  auto left = std::dynamic_pointer_cast<ui::Button>(second->navigationItem().leftBarButtonItem()->customView());
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->backgroundImage().name(), "backBarIcon.png");
  EXPECT_EQ(left->frame(), ui::Rect(0, 0, 20, 20));
  EXPECT_EQ(nav->navigationBar()->titleTextAttributes().font, ui::Font::boldSystemFont(14));
  ui::test::tap(*left);
  // The stack size is read only after the run loop idles.
  app.runUntilIdle();
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
