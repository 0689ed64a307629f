#pragma once
// Shared steps of the screen test fixtures: the demo sign-in, a launch that skips the guide
// pages, screens pushed as their openers push them, tabs, and what a screen sent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/AppHarness.h"
#include "testing/FakeBackend.h"

namespace ui {
class ViewController;
}

namespace shoptest {

using SentFields = std::map<std::string, std::string>;

// This bundle version has started before, so start-up skips the guide pages.
void markStartedBefore();
// Stores a sign-in (user id, token, login name).
void storeSignIn(const std::string& userId, const std::string& token, const std::string& loginName);
// Stores the demo account's sign-in.
void storeDemoSignIn();
// markStartedBefore() and storeSignIn(), then the launch: start-up refreshes the sign-in, the tab
// shell shows and the home tab's calls answer.
void launchSignedInAs(AppHarness& app, const std::string& userId, const std::string& token,
                      const std::string& loginName);
// The same for the demo account.
void launchSignedIn(AppHarness& app);
// The launch with no sign-in stored and the guide pages skipped: the login screen shows.
void launchToLogin(AppHarness& app);
// Forgets the requests and toasts so far.
void forgetRequestsAndToasts(AppHarness& app);

// Pushes the screen on the top screen's navigation stack with the tab bar hidden and lets its
// calls answer. Throws HarnessError when the top screen has no navigation stack.
void pushScreen(AppHarness& app, const std::shared_ptr<ui::ViewController>& screen);
template <class Screen>
std::shared_ptr<Screen> openScreen(AppHarness& app, std::shared_ptr<Screen> screen) {
  pushScreen(app, screen);
  return screen;
}
// For each row in turn: selects it in section 0 of the top screen's table and lets its calls
// answer (a list that opens the next list on a tap, such as the region picker's steps).
void selectRowsInTurn(AppHarness& app, const std::vector<int>& rows);
// Selects tab `index` of the top screen's tab bar as a tap on it does and lets its calls answer.
// Throws HarnessError when there is no tab bar.
void selectTab(AppHarness& app, size_t index);

// The fields a screen sent, without the sign-in and signature the request layer adds.
SentFields ownFields(const FakeBackend::Request& request);
// The own fields of every request to `path`, in order.
std::vector<SentFields> sentFields(const AppHarness& app, const std::string& path);

}  // namespace shoptest
