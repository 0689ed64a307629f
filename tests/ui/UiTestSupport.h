#pragma once
// Shared set-up for the UI stand-in's tests: a virtual clock on the main run loop and a clean
// application, screen and record state; plus a controller that logs its lifecycle calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<sys::VirtualClock>(1000.0);
    sys::RunLoop::main().reset(clock);
    resetState();
  }
  void TearDown() override {
    window.reset();
    resetState();
    sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
  }
  static void resetState() {
    ui::Application::shared().reset();
    ui::Screen::reset();
    ui::ProgressHUD::clearHistory();
    ui::ViewController::clearRecordedTransitions();
    ui::clearRecordedAnimations();
    ui::TextField::resetAppearanceTintColor();
    sys::NotificationCenter::defaultCenter().reset();
  }
  // A key, visible window over the screen with `root`.
  std::shared_ptr<ui::Window> show(const std::shared_ptr<ui::ViewController>& root) {
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
  }
  double elapsed() const { return clock->now() - 1000.0; }

  std::shared_ptr<sys::VirtualClock> clock;
  std::shared_ptr<ui::Window> window;
};

// Logs "name.load", "name.willAppear", ... into a shared list.
class LoggingVC : public ui::ViewController {
 public:
  LoggingVC(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { log_.push_back(name_ + ".load"); }
  void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
  ~LoggingVC() override { log_.push_back(name_ + ".released"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

}  // namespace uitest
