/*
 * Puts WindowFeedback over a fresh key window and checks that the busy overlay, toasts and network
 * activity indicator appear on it and then go. SetUp resets the shared application and HUD history
 * after the core setup and before the window becomes key. TearDown drops the window first, then
 * resets the same state before the core teardown.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "screenparts/WindowFeedback.h"
#include "tests/logic/CoreTest.h"

namespace {

// The request layer's feedback as the app installs it, on a key window.
class WindowFeedbackTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ui::Application::shared().reset();
    ui::ProgressHUD::clearHistory();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    window.reset();
    ui::Application::shared().reset();
    ui::ProgressHUD::clearHistory();
    CoreTest::TearDown();
  }
  // Picks the window's overlays of one mode, telling busy (Indeterminate) from toast (Text) HUDs.
  std::vector<std::shared_ptr<ui::ProgressHUD>> overlays(ui::ProgressHUD::Mode mode) const {
    std::vector<std::shared_ptr<ui::ProgressHUD>> out;
    for (const auto& hud : window->overlays())
      if (hud->mode() == mode) out.push_back(hud);
    return out;
  }

  screenparts::WindowFeedback feedback;
  std::shared_ptr<ui::Window> window;
};

TEST_F(WindowFeedbackTest, BusyOverlayToastsAndIndicatorShowOnTheWindow) {
  // A toast shown before the busy overlay stays on alongside it.
  feedback.showToast("旧提示");
  feedback.showBusy("正在请求数据...");
  feedback.setNetworkIndicator(true);
  auto busy = overlays(ui::ProgressHUD::Mode::Indeterminate);
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_EQ(busy[0]->detailsLabelText(), "正在请求数据...");
  EXPECT_EQ(busy[0]->detailsLabelFont(), ui::Font::systemFont(15));
  auto toasts = overlays(ui::ProgressHUD::Mode::Text);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->detailsLabelText(), "旧提示");
  EXPECT_EQ(toasts[0]->detailsLabelFont(), ui::Font::systemFont(15));
  EXPECT_TRUE(ui::Application::shared().isNetworkActivityIndicatorVisible());

  feedback.setNetworkIndicator(false);
  feedback.endBusy();
  EXPECT_TRUE(window->overlays().empty());  // the toast still showing goes with the busy overlay
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

}  // namespace
