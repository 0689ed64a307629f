#pragma once
// Drives the whole app as a person would, in virtual time, against a loopback FakeBackend.
//
//   shoptest::AppHarness app;            // temporary data folder, virtual clock, fake back end
//   app.backend().answer("app/...", {...});
//   app.launch();                        // the app delegate's start-up
//   app.type("userNameTextField", "13800138000");
//   app.tap("login:");                   // an element by outlet, action, visible text or tag
//   app.runUntilIdle();                  // answers of requests in flight arrive
//   EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"登录成功"}));
//
// Elements are found in the visible tree of the top screen (dialogs and overlays first): by
// outlet name, by the action a control sends ("login:"), by visible text (a title or a label's
// text), by tag, or by the number the outline gives it ("3"). A lookup or an action that
// cannot be done throws HarnessError with the outline attached, which fails the test there.
// Actions run the work they make ready (virtual time does not move, answers of requests in
// flight are not awaited): call runUntilIdle() to let loopback answers arrive, advance(s) for
// timers, debounce delays and toasts' hiding.
//
// Each harness starts from a clean process-like state: defaults, notification observers,
// service stand-ins, reachability override, toasts and the run loop are reset in the
// constructor and again in the destructor.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/WebView.h"
#include "testing/FakeBackend.h"

namespace ui {
class View;
class ViewController;
class Window;
class TextField;
class ScrollView;
class TableView;
}  // namespace ui

namespace sys {
class VirtualClock;
}

namespace shoptest {

// The window walkers of the platform's test interface, under the names tests have used.
// The top visible controller of the window (dialogs aside).
std::shared_ptr<ui::ViewController> topScreen(const ui::Window& window);
// The first visible scroll view (depth first) under `root` that `accept` takes.
std::shared_ptr<ui::ScrollView> findScrollView(const ui::View& root,
                                               const std::function<bool(const ui::ScrollView&)>& accept);
// A person's flick on the scroll view.
bool flick(ui::ScrollView& scrollView, bool fingerMovesLeft);

class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ToastRecord {
  std::string text;
  double shownAt = 0;    // seconds since the harness started
  double hiddenAt = -1;  // seconds since the harness started; -1 while it still shows
};

class AppHarness {
 public:
  AppHarness();
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // Settings for the next launch (defaults: the platform's 320x568 screen, sys::Device's system
  // version, the bundle's defaults).
  void setScreenSize(double width, double height);
  void setSystemVersion(const std::string& version);
  // "CFBundleVersion" (the version mark of the first-start test) and the short version.
  void setBundleVersion(const std::string& version);
  // Sets the reachability status the monitors report and posts their change notification.
  void setReachable(bool reachable);

  FakeBackend& backend() { return *backend_; }
  sys::VirtualClock& clock() { return *clock_; }
  const std::string& dataDir() const { return dataDir_; }

  // Runs the app delegate's start-up and the work it makes ready (a start-up call stays in flight
  // until runUntilIdle()).
  void launch();
  // A new process-like start over the same data folder: the app, the window, the run loop,
  // the notification observers and every in-memory singleton state are dropped; the user
  // defaults are reopened from disk. Recorded toasts are kept.
  void relaunch();

  ui::Window& window() const;
  // The top visible controller: the top of the presentation chain, through tab bars (selected
  // tab) and navigation stacks (top controller).
  std::shared_ptr<ui::ViewController> screen() const;
  template <class T>
  std::shared_ptr<T> screenAs() const {
    return std::dynamic_pointer_cast<T>(screen());
  }

  // Lookup as described at the top; throws when nothing matches.
  std::shared_ptr<ui::View> find(const std::string& key) const;
  std::shared_ptr<ui::View> find(int tag) const;
  // The same, answering null when nothing matches.
  std::shared_ptr<ui::View> tryFind(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> findAs(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(find(key));
  }

  // A tap as a person makes it (an element that takes no touches ignores it), or the action of
  // a non-view element of the outline (a row, a tab, a bar button, an alert action).
  void tap(const std::string& key);
  void tap(int tag);
  void tap(const std::shared_ptr<ui::View>& view);
  // Focuses the field and types the text character by character through the delegate path.
  void type(const std::string& field, const std::string& text);
  // Pastes the text at the end of the field in one edit, through the delegate.
  void paste(const std::string& field, const std::string& text);
  void returnKey(const std::string& field);
  // On the top screen's first visible table (or the named one). Throws when the row is not there.
  void selectRow(int section, int row);
  void selectRow(const std::string& table, int section, int row);
  void swipeDelete(int section, int row);
  // On the top screen's first visible collection view (or the named one).
  void selectItem(int section, int item);
  void selectItem(const std::string& collection, int section, int item);
  // On the top screen's first table or scroll view with a refresh header / footer.
  void pullDown();
  void pullUp();
  // Drags the scroll view to `offset` and releases it with `velocity` (points per second).
  void drag(const std::shared_ptr<ui::ScrollView>& scrollView, ui::Point offset, ui::Point velocity = {});
  void drag(const std::string& scrollView, ui::Point offset, ui::Point velocity = {});
  // Taps the action with this title of the presented dialog (alert, action sheet, alert view).
  void alertAction(const std::string& title);
  // Answers the presented image picker with this image file.
  void pickImage(const std::string& file);
  // A navigation that the top screen's first visible web view starts (a link, a form, ...).
  // Answers whether its delegate allowed it.
  bool webNavigate(const std::string& url, ui::WebViewNavigationType type = ui::WebViewNavigationType::LinkClicked);

  // Toasts shown since the harness started (or since clearToasts), in order.
  std::vector<ToastRecord> toasts() const;
  std::vector<std::string> toastTexts() const;
  void clearToasts();

  std::vector<FakeBackend::Request> requests() const { return backend_->requests(); }
  std::vector<FakeBackend::Request> requestsTo(const std::string& path) const { return backend_->requestsTo(path); }

  // Moves virtual time, firing due timers and delayed blocks in order.
  void advance(double seconds);
  // Runs ready work and waits (bounded, on the wall clock) for loopback requests in flight.
  void runUntilIdle();
  // The visible tree as the outline printer shows it.
  std::string outline() const;
  // Seconds since the harness started.
  double elapsed() const;

 private:
  struct Impl;
  void resetProcessState();
  std::shared_ptr<ui::View> resolve(const std::string& key, bool failIfMissing) const;

  std::string dataDir_;
  std::shared_ptr<sys::VirtualClock> clock_;
  std::unique_ptr<FakeBackend> backend_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace shoptest
