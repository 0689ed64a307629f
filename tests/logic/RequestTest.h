#pragma once
// Fixture of the request-layer tests: CoreTest plus a recording request feedback (what the app's
// window would show) and a loopback fake back end the settings point at.
#include <memory>
#include <string>
#include <vector>

#include "logic/core/net/RequestFeedback.h"
#include "testing/FakeBackend.h"
#include "tests/logic/CoreTest.h"

// What the request layer asked to show.
class RecordingFeedback : public core::RequestFeedback {
 public:
  void showBusy(const std::string& caption) override { busy.push_back(caption); }
  void endBusy() override {
    busy.clear();
    toastsShowing = 0;
  }
  void showToast(const std::string& text) override {
    toasts.push_back(text);
    ++toastsShowing;
  }
  void setNetworkIndicator(bool on) override { indicator = on; }

  std::vector<std::string> busy;    // captions of the busy overlays showing
  std::vector<std::string> toasts;  // every toast shown
  int toastsShowing = 0;            // toasts not yet taken away by the end of a call
  bool indicator = false;
};

class RequestTest : public CoreTest {
 protected:
  using Fault = shoptest::FakeBackend::Fault;

  void SetUp() override {
    CoreTest::SetUp();
    feedback_ = std::make_shared<RecordingFeedback>();
    core::setRequestFeedback(feedback_);
    backend_ = std::make_unique<shoptest::FakeBackend>();
    core::Config::shared().setBaseUrl(backend_->baseUrl());
  }

  void TearDown() override {
    backend_->stop();
    // Completions of transfers cut by the stop arrive before the loop is reset.
    sys::RunLoop::main().runUntilIdle(5.0);
    backend_.reset();
    core::setRequestFeedback(nullptr);
    CoreTest::TearDown();
  }

  shoptest::FakeBackend& backend() { return *backend_; }

  void runUntilIdle() { ASSERT_TRUE(sys::RunLoop::main().runUntilIdle(5.0)); }

  // Captions of the busy overlays showing.
  const std::vector<std::string>& busyOverlays() const { return feedback_->busy; }
  // Texts of every toast shown since the test began.
  const std::vector<std::string>& toastTexts() const { return feedback_->toasts; }
  bool indicatorOn() const { return feedback_->indicator; }

  std::shared_ptr<RecordingFeedback> feedback_;

 private:
  std::unique_ptr<shoptest::FakeBackend> backend_;
};
