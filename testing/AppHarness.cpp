/*
 * Runs the app in one process for tests with its global state isolated: a fresh temporary data
 * folder, a virtual clock driving the main run loop, a fake back end wired into the config, and
 * every shared service reset. Test actions find views through the screen outline, outlet names or
 * tags, act on them through ui::test, and then run the main loop until it is idle so the app's
 * reactions are in place before the test checks anything. Toasts are read from the progress HUD
 * history, with times measured from the harness start. Failures throw HarnessError with the
 * current outline, and the destructor undoes the setup.
 */
#include "testing/AppHarness.h"

#include <stdlib.h>

#include <filesystem>

#include "logic/core/Config.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/UnionPayClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"

namespace shoptest {

// Thin wrappers over the window and ui::test calls that can be used without an AppHarness.
std::shared_ptr<ui::ViewController> topScreen(const ui::Window& window) { return window.topScreenController(); }

std::shared_ptr<ui::ScrollView> findScrollView(const ui::View& root,
                                               const std::function<bool(const ui::ScrollView&)>& accept) {
  return ui::test::findScrollView(root, accept);
}

bool flick(ui::ScrollView& scrollView, bool fingerMovesLeft) { return ui::test::flick(scrollView, fingerMovesLeft); }

// Kept behind a pointer. startTime is the zero point for elapsed() and the toast times, and
// delegate holds the launched app until resetProcessState releases it.
struct AppHarness::Impl {
  double startTime = 0;
  size_t toastBase = 0;  // index into ProgressHUD::history() where our toasts start
  std::shared_ptr<shell::AppDelegate> delegate;
};

AppHarness::AppHarness() : impl_(std::make_unique<Impl>()) {
  // mkdtemp replaces the trailing XXXXXX in place, which is why it is given pattern.data(); if it
  // fails, the constructor throws before anything global is touched.
  std::string pattern = (std::filesystem::temp_directory_path() / "shop-app-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw HarnessError("cannot create a temporary data folder");
  dataDir_ = pattern;

  // The run loop is given the virtual clock before anything can schedule on it, and startTime is
  // read from that clock so elapsed() starts at 0.
  clock_ = std::make_shared<sys::VirtualClock>();
  sys::RunLoop::main().reset(clock_);
  impl_->startTime = clock_->now();

  // Reloading first drops any settings left by an earlier test, and the data folder and back-end
  // addresses are then set on the fresh config. The back end is built before the addresses are set
  // because they are read from it.
  core::Config::shared().reload();
  core::Config::shared().setDataDir(dataDir_);
  backend_ = std::make_unique<FakeBackend>();
  core::Config::shared().setBaseUrl(backend_->baseUrl());
  core::Config::shared().setWebHost(backend_->host());

  // Bundle, device and screen go back to their defaults so a size or version set by an earlier
  // test does not carry over.
  sys::Bundle::main().resetToDefaults();
  sys::Device::current() = sys::Device{};
  ui::Screen::reset();
  // The machine's interfaces must not decide a test: the network is up until a test says not.
  sys::Reachability::setOverride(true, false);
  // Clearing the HUD history here matches toastBase starting at 0 in Impl.
  ui::ProgressHUD::clearHistory();
  sys::clearLoggedLines();
  // Runs last, once clock_ exists, because the reset hands that clock to the run loop.
  resetProcessState();
}

// Teardown runs in order: the back end ends outstanding calls, the loop is given up to 5 s to
// deliver their failures, then state and overrides are reset and the data folder is deleted. The
// runUntilIdle result is not checked and remove_all takes an error_code, so teardown goes on
// whatever happens and nothing is thrown out of the destructor.
AppHarness::~AppHarness() {
  // Stopping the back end ends hanging calls; their failures land on this test's loop.
  backend_->stop();
  sys::RunLoop::main().runUntilIdle(5.0);
  resetProcessState();
  ui::ProgressHUD::clearHistory();
  sys::Reachability::clearOverride();
  sys::UserDefaults::resetStandard();
  core::Config::shared().reload();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

// Shared by the constructor, destructor and relaunch: puts every process-wide singleton the app
// touches back to its start state while keeping the same virtual clock, and releases the app
// delegate last.
void AppHarness::resetProcessState() {
  sys::RunLoop::main().reset(clock_);
  ui::Application::shared().reset();
  sys::NotificationCenter::defaultCenter().reset();
  ui::ViewController::clearRecordedTransitions();
  ui::clearRecordedAnimations();
  ui::TextField::resetAppearanceTintColor();
  ui::TabBarItem::resetAppearance();
  svc::PushClient::shared().reset();
  svc::AnalyticsClient::shared().reset();
  svc::WeChatClient::shared().reset();
  svc::UnionPayClient::shared().reset();
  svc::AlipayClient::shared().reset();
  // The app's own no-network flag is cleared separately from the reachability override.
  core::NetworkPresence::setNoNetwork(false);
  core::SaveInfo::shareSaveInfo().setPassWord(nullptr);
  sys::UserDefaults::resetStandard();
  impl_->delegate.reset();
}

void AppHarness::setScreenSize(double width, double height) { ui::Screen::setMainSize(width, height); }

void AppHarness::setSystemVersion(const std::string& version) { ui::Application::setSystemVersion(version); }

void AppHarness::setBundleVersion(const std::string& version) {
  sys::Bundle::main().setInfoValue("CFBundleVersion", version);
  // Both version keys get the same text, so the app sees one version whichever key it reads.
  sys::Bundle::main().setInfoValue("CFBundleShortVersionString", version);
}

void AppHarness::setReachable(bool reachable) {
  // The override is applied and then the loop is run, so reachability observers react before the
  // call returns.
  sys::Reachability::setOverride(reachable, false);
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::launch() {
  // The delegate returned here is held in impl_ until the next resetProcessState.
  impl_->delegate = shell::launchApplication();
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::relaunch() {
  // Outstanding work is drained first, which throws if it takes over 10 s; then the state is reset
  // and the app launched again, while the data folder and the virtual clock are kept.
  runUntilIdle();
  resetProcessState();
  launch();
}

ui::Window& AppHarness::window() const {
  // Throws when the application has no window, for example when launch() has not been called.
  auto w = ui::Application::shared().window();
  if (!w) throw HarnessError("the app has no window: call launch() first");
  return *w;
}

std::shared_ptr<ui::ViewController> AppHarness::screen() const { return window().topScreenController(); }

std::shared_ptr<ui::View> AppHarness::resolve(const std::string& key, bool failIfMissing) const {
  // Looks first through the outline, then by outlet name anywhere in the window; on a miss it
  // either throws with the outline text or returns null, as failIfMissing says.
  auto items = ui::outlineItems(window());
  if (auto view = ui::test::findElement(window(), items, key).view) return view;
  // A test may also reach a view out of a person's view (a page not shown).
  if (auto view = window().viewWithOutletName(key)) return view;
  if (failIfMissing) throw HarnessError("no element \"" + key + "\" on screen:\n" + ui::outlineText(items));
  return nullptr;
}

std::shared_ptr<ui::View> AppHarness::find(const std::string& key) const { return resolve(key, true); }

std::shared_ptr<ui::View> AppHarness::tryFind(const std::string& key) const { return resolve(key, false); }

std::shared_ptr<ui::View> AppHarness::find(int tag) const {
  std::shared_ptr<ui::View> view;
  // The top screen's view is searched first, so a tag there wins over the same tag elsewhere in
  // the window.
  if (auto vc = screen()) view = vc->view()->viewWithTag(tag);
  if (!view) view = window().viewWithTag(tag);
  if (!view) throw HarnessError("no view with tag " + std::to_string(tag) + " on screen:\n" + outline());
  return view;
}

void AppHarness::tap(const std::string& key) {
  // An actionable outline item is activated through its own action. Failing that, the found view,
  // or a view with that outlet name, gets a simulated tap.
  auto items = ui::outlineItems(window());
  const ui::test::Element element = ui::test::findElement(window(), items, key);
  const ui::OutlineItem* item = element.item;
  if (item && item->actionable && item->activate) {
    item->activate();
  } else if (auto view = element.view ? element.view : window().viewWithOutletName(key)) {
    ui::test::tap(view);
  } else {
    throw HarnessError("nothing to tap named \"" + key + "\" on screen:\n" + ui::outlineText(items));
  }
  // Every action ends by running the loop so the app's response is in place before the next step.
  sys::RunLoop::main().runUntilIdle(0);
}

// find throws if no view has the tag, so a null view never reaches the tap below.
void AppHarness::tap(int tag) { tap(find(tag)); }

void AppHarness::tap(const std::shared_ptr<ui::View>& view) {
  if (!view) throw HarnessError("tap on a null view");
  ui::test::tap(view);
  sys::RunLoop::main().runUntilIdle(0);
}

namespace {

template <class F, class G>
void onTextInput(const std::shared_ptr<ui::View>& view, const std::string& name, F onField, G onTextView) {
  // Dispatches to the text-field or text-view handler by dynamic type; any other view, such as a
  // label, throws with the key in the message.
  if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
    onField(*field);
  } else if (auto textView = std::dynamic_pointer_cast<ui::TextView>(view)) {
    onTextView(*textView);
  } else {
    throw HarnessError("\"" + name + "\" is not a text field or text view");
  }
}

}  // namespace

void AppHarness::type(const std::string& field, const std::string& text) {
  // type enters the text through ui::test::typeText and paste through ui::test::paste; both accept
  // a text field or a text view.
  onTextInput(
      find(field), field, [&](ui::TextField& f) { ui::test::typeText(f, text); },
      [&](ui::TextView& v) { ui::test::typeText(v, text); });
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::paste(const std::string& field, const std::string& text) {
  onTextInput(
      find(field), field, [&](ui::TextField& f) { ui::test::paste(f, text); },
      [&](ui::TextView& v) { ui::test::paste(v, text); });
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::returnKey(const std::string& field) {
  // Only a text field takes a return press here; a text view with the same key is refused.
  auto textField = std::dynamic_pointer_cast<ui::TextField>(find(field));
  if (!textField) throw HarnessError("\"" + field + "\" is not a text field");
  ui::test::pressReturn(*textField);
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::alertAction(const std::string& title) {
  // Fails with the outline when no dialog on screen has an action with that title.
  if (!ui::test::alertAction(window(), title)) {
    throw HarnessError("no dialog action \"" + title + "\" on screen:\n" + outline());
  }
  sys::RunLoop::main().runUntilIdle(0);
}

namespace {

std::shared_ptr<ui::ScrollView> screenScrollView(const std::shared_ptr<ui::ViewController>& screen,
                                                 const std::function<bool(const ui::ScrollView&)>& accept,
                                                 const char* what, const std::string& outline) {
  std::shared_ptr<ui::ScrollView> scroll;
  // A null screen counts as not found, so the error message still carries the outline.
  if (screen) scroll = ui::test::findScrollView(*screen->view(), accept);
  if (!scroll) throw HarnessError(std::string("no ") + what + " on screen:\n" + outline);
  return scroll;
}

}  // namespace

namespace {

template <class T>
std::shared_ptr<T> firstOnScreen(const std::shared_ptr<ui::ViewController>& screen, const char* what,
                                 const std::string& outline) {
  // The predicate accepts only scroll views that are a T, so the static cast matches the object's
  // type; the first match in search order wins.
  return std::static_pointer_cast<T>(screenScrollView(
      screen, [](const ui::ScrollView& s) { return dynamic_cast<const T*>(&s) != nullptr; }, what, outline));
}

template <class T>
std::shared_ptr<T> named(const AppHarness& app, const std::string& key, const char* what) {
  // Reaches the view through find, so a missing key throws before the type check runs.
  auto view = std::dynamic_pointer_cast<T>(app.find(key));
  if (!view) throw HarnessError("\"" + key + "\" is not a " + what);
  return view;
}

// Formats a location for messages: section 2, row 5 gives "2.5".
std::string cell(int section, int row) { return std::to_string(section) + "." + std::to_string(row); }

// Lets the app react to a test action that was done, or reports the one that could not be.
void settleAfter(bool done, const std::string& failure, const AppHarness& app) {
  if (!done) throw HarnessError(failure + ":\n" + app.outline());
  sys::RunLoop::main().runUntilIdle(0);
}

}  // namespace

void AppHarness::selectRow(int section, int row) {
  // With several tables on screen this acts on the first one the search finds; the named overload
  // picks one by key.
  auto table = firstOnScreen<ui::TableView>(screen(), "table", outline());
  settleAfter(ui::test::selectRow(table, section, row), "cannot select row " + cell(section, row) + " on screen",
              *this);
}

void AppHarness::selectRow(const std::string& table, int section, int row) {
  settleAfter(ui::test::selectRow(named<ui::TableView>(*this, table, "table"), section, row),
              "cannot select row " + cell(section, row) + " of " + table, *this);
}

void AppHarness::swipeDelete(int section, int row) {
  auto table = firstOnScreen<ui::TableView>(screen(), "table", outline());
  // IndexPath::forRow takes the row before the section, the reverse order of this method's
  // parameters.
  settleAfter(ui::test::swipeDelete(table, ui::IndexPath::forRow(row, section)),
              "cannot delete row " + cell(section, row) + " on screen", *this);
}

void AppHarness::selectItem(int section, int item) {
  // As with selectRow, the first collection view found on the top screen is used.
  auto collection = firstOnScreen<ui::CollectionView>(screen(), "collection view", outline());
  settleAfter(ui::test::selectItem(collection, section, item),
              "cannot select item " + cell(section, item) + " on screen", *this);
}

void AppHarness::selectItem(const std::string& collection, int section, int item) {
  settleAfter(ui::test::selectItem(named<ui::CollectionView>(*this, collection, "collection view"), section, item),
              "cannot select item " + cell(section, item) + " of " + collection, *this);
}

void AppHarness::pullDown() {
  // Picks the first scroll view that has a refresh header; pullUp below does the same with a
  // refresh footer.
  auto scroll = screenScrollView(
      screen(), [](const ui::ScrollView& s) { return s.refreshHeader() != nullptr; }, "list with a refresh header",
      outline());
  ui::test::pullDown(scroll);
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::pullUp() {
  auto scroll = screenScrollView(
      screen(), [](const ui::ScrollView& s) { return s.refreshFooter() != nullptr; }, "list with a refresh footer",
      outline());
  ui::test::pullUp(scroll);
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::drag(const std::shared_ptr<ui::ScrollView>& scrollView, ui::Point offset, ui::Point velocity) {
  if (!scrollView) throw HarnessError("drag on a null scroll view");
  // offset and velocity are passed to ui::test::drag unchanged.
  ui::test::drag(scrollView, offset, velocity);
  sys::RunLoop::main().runUntilIdle(0);
}

void AppHarness::drag(const std::string& scrollView, ui::Point offset, ui::Point velocity) {
  auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(find(scrollView));
  if (!scroll) throw HarnessError("\"" + scrollView + "\" is not a scroll view");
  drag(scroll, offset, velocity);
}

void AppHarness::pickImage(const std::string& file) {
  std::shared_ptr<ui::ImagePickerController> picker;
  // Walks the presentation chain from the root, checking what each controller presents. If the
  // root presents a navigation controller that presents the picker, the picker is found on the
  // second step.
  for (auto vc = window().rootViewController(); vc && !picker; vc = vc->presentedViewController()) {
    picker = std::dynamic_pointer_cast<ui::ImagePickerController>(vc->presentedViewController());
  }
  if (!picker) throw HarnessError("no image picker on screen:\n" + outline());
  // As the app does: decoded on a worker while the busy overlay shows.
  auto failed = std::make_shared<bool>(false);
  // The flag is a shared_ptr captured by value, so the callback can set it whenever it runs, and
  // the test reads it after the loop has run.
  picker->pickFile(file, [failed] { *failed = true; });
  sys::RunLoop::main().runUntilIdle();
  if (*failed) throw HarnessError("cannot pick " + file + " (not an image?)");
}

namespace {

std::shared_ptr<ui::WebView> findWebView(const ui::View& root) {
  // Depth-first search that skips hidden views and everything under them. It returns the first web
  // view found, turning the const reference into a shared_ptr through shared_from_this.
  if (root.isHidden()) return nullptr;
  if (dynamic_cast<const ui::WebView*>(&root)) {
    return std::static_pointer_cast<ui::WebView>(std::const_pointer_cast<ui::View>(root.shared_from_this()));
  }
  for (auto& sub : root.subviews()) {
    if (auto found = findWebView(*sub)) return found;
  }
  return nullptr;
}

}  // namespace

bool AppHarness::webNavigate(const std::string& url, ui::WebViewNavigationType type) {
  auto vc = screen();
  auto web = vc ? findWebView(*vc->view()) : nullptr;
  if (!web) throw HarnessError("no web view on screen:\n" + outline());
  // The returned value is whether the navigation was allowed, as ui::test::webNavigate reports it;
  // the loop runs before it is returned.
  bool allowed = ui::test::webNavigate(web, url, type);
  sys::RunLoop::main().runUntilIdle(0);
  return allowed;
}

std::vector<ToastRecord> AppHarness::toasts() const {
  std::vector<ToastRecord> out;
  const auto& history = ui::ProgressHUD::history();
  // Only text-mode HUDs from toastBase on are counted. The text is the details label when it is
  // set, else the main label. Times are relative to startTime, and hiddenAt stays unset when the
  // HUD has no finish time.
  for (size_t i = impl_->toastBase; i < history.size(); ++i) {
    const auto& hud = history[i];
    if (hud->mode() != ui::ProgressHUD::Mode::Text) continue;
    ToastRecord record;
    record.text = hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    record.shownAt = hud->shownAt() - impl_->startTime;
    if (auto finished = hud->finishedAt()) record.hiddenAt = *finished - impl_->startTime;
    out.push_back(std::move(record));
  }
  return out;
}

std::vector<std::string> AppHarness::toastTexts() const {
  std::vector<std::string> out;
  for (auto& t : toasts()) out.push_back(t.text);
  return out;
}

// The history is kept; moving the base to its current end hides the earlier toasts from toasts().
void AppHarness::clearToasts() { impl_->toastBase = ui::ProgressHUD::history().size(); }

// Moves the main loop's virtual time forward by the given number of seconds.
void AppHarness::advance(double seconds) { sys::RunLoop::main().advance(seconds); }

void AppHarness::runUntilIdle() {
  // The 10 s limit is wall time, not virtual time, so a request that never completes fails the
  // test instead of hanging it.
  if (!sys::RunLoop::main().runUntilIdle(10.0)) {
    throw HarnessError("requests still in flight after 10 s of wall time");
  }
}

std::string AppHarness::outline() const { return ui::outline(window()); }

// Virtual seconds since the harness was built, read from the same clock the run loop uses.
double AppHarness::elapsed() const { return clock_->now() - impl_->startTime; }

}  // namespace shoptest
