#pragma once
// Fixture of the request-layer tests: CoreTest plus a key window as the app's window and a
// loopback fake back end the settings point at.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "testing/FakeBackend.h"
#include "tests/core/CoreTest.h"

class RequestTest : public CoreTest {
 protected:
  using Fault = shoptest::FakeBackend::Fault;

  void SetUp() override {
    CoreTest::SetUp();
    ui::Application::shared().reset();
    ui::ProgressHUD::clearHistory();
    window_ = std::make_shared<ui::Window>();
    window_->makeKeyAndVisible();
    backend_ = std::make_unique<shoptest::FakeBackend>();
    core::Config::shared().setBaseUrl(backend_->baseUrl());
  }

  void TearDown() override {
    backend_->stop();
    // Completions of transfers cut by the stop arrive before the loop is reset.
    sys::RunLoop::main().runUntilIdle(5.0);
    backend_.reset();
    window_.reset();
    ui::Application::shared().reset();
    ui::ProgressHUD::clearHistory();
    CoreTest::TearDown();
  }

  shoptest::FakeBackend& backend() { return *backend_; }

  // Runs the main queue until `done` holds, waiting on the wall clock for loopback I/O (bounded).
  bool runUntil(const std::function<bool()>& done, double wallSeconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!sys::RunLoop::main().runReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void runUntilIdle() { ASSERT_TRUE(sys::RunLoop::main().runUntilIdle(5.0)); }

  std::vector<std::shared_ptr<ui::ProgressHUD>> overlays(ui::ProgressHUD::Mode mode) const {
    std::vector<std::shared_ptr<ui::ProgressHUD>> out;
    for (const auto& hud : window_->overlays())
      if (hud->mode() == mode) out.push_back(hud);
    return out;
  }
  std::vector<std::shared_ptr<ui::ProgressHUD>> busyOverlays() const {
    return overlays(ui::ProgressHUD::Mode::Indeterminate);
  }
  // Texts of every toast shown since the test began.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& hud : ui::ProgressHUD::history())
      if (hud->mode() == ui::ProgressHUD::Mode::Text) out.push_back(hud->detailsLabelText());
    return out;
  }
  bool indicatorOn() const { return ui::Application::shared().isNetworkActivityIndicatorVisible(); }

  std::shared_ptr<ui::Window> window_;

 private:
  std::unique_ptr<shoptest::FakeBackend> backend_;
};
