#include "platform/ui/Application.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workers.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Window.h"

namespace ui {

// The phone's offer to call a number: "呼叫" places the call.
class CallPromptDelegate : public AlertViewDelegate {
 public:
  explicit CallPromptDelegate(std::string number) : number_(std::move(number)) {}
  void clickedButtonAtIndex(AlertView& alert, int index) override {
    if (index != alert.cancelButtonIndex()) Application::shared().placedCalls_.push_back(number_);
  }

 private:
  std::string number_;
};

Application& Application::shared() {
  static Application app;
  return app;
}

std::shared_ptr<Window> Application::window() const {
  if (delegate_)
    if (auto w = delegate_->window()) return w;
  return keyWindow_.lock();
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& launchOptions) {
  delegate_ = std::move(delegate);
  if (!delegate_) return false;
  auto d = delegate_;
  bool answer = d->didFinishLaunchingWithOptions(*this, launchOptions);
  state_ = ApplicationState::Active;
  d->applicationDidBecomeActive(*this);
  return answer;
}

void Application::enterBackground() {
  if (!delegate_ || state_ == ApplicationState::Background) return;
  auto d = delegate_;
  d->applicationWillResignActive(*this);
  state_ = ApplicationState::Background;
  d->applicationDidEnterBackground(*this);
}

void Application::enterForeground() {
  if (!delegate_ || state_ != ApplicationState::Background) return;
  auto d = delegate_;
  d->applicationWillEnterForeground(*this);
  state_ = ApplicationState::Active;
  d->applicationDidBecomeActive(*this);
}

void Application::terminate() {
  if (auto d = delegate_) d->applicationWillTerminate(*this);
}

namespace {
bool hasScheme(const std::string& url, const std::string& scheme) { return url.rfind(scheme, 0) == 0; }
}  // namespace

bool Application::canOpenURL(const std::string& url) const {
  auto colon = url.find(':');
  return colon != std::string::npos && colon > 0;
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  if (hasScheme(url, "tel:")) {
    offerCall(url.substr(4));
  } else if (hasScheme(url, "telprompt:")) {
    offerCall(url.substr(10));
  } else {
    openedURLs_.push_back(url);
  }
  return true;
}

void Application::offerCall(const std::string& number) {
  callPrompts_.push_back(number);
  // Offers whose dialogs are gone let go of their delegates.
  std::erase_if(callOffers_, [](const CallOffer& offer) { return offer.prompt.expired(); });
  auto delegate = std::make_shared<CallPromptDelegate>(number);
  auto prompt = std::make_shared<AlertView>(number, "", delegate, "取消", std::vector<std::string>{"呼叫"});
  callOffers_.push_back({prompt, delegate});
  prompt->show();
}

void Application::registerForRemoteNotifications() {
  remoteCalls_.push_back("register");
  registered_ = true;
}

void Application::unregisterForRemoteNotifications() {
  remoteCalls_.push_back("unregister");
  registered_ = false;
}

std::string Application::systemVersion() { return sys::Device::current().systemVersion; }
void Application::setSystemVersion(const std::string& v) { sys::Device::current().systemVersion = v; }
bool Application::systemVersionAtLeast(const std::string& v) { return sys::compareVersions(systemVersion(), v) >= 0; }

void Application::reset() {
  delegate_.reset();
  keyWindow_.reset();
  state_ = ApplicationState::Inactive;
  openedURLs_.clear();
  callPrompts_.clear();
  placedCalls_.clear();
  callOffers_.clear();
  remoteCalls_.clear();
  registered_ = false;
  networkIndicator_ = false;
  badge_ = 0;
  idleTimerDisabled_ = false;
}

// The one place that says how the app ends, and in which order:
// 1. the application, its delegate, windows and screens: nothing asks for new work after them;
// 2. the main run loop's queued tasks and timers, which can hold screens too;
// 3. the picture fetches: cancelled on the HTTP engine, and no new one starts;
// 4. the HTTP client: the callbacks still waiting are released uncalled while its engine still
//    runs (their release may cancel more), then its thread is joined; its answer decoding
//    drains on the workers;
// 5. the workers (global queue, answer and picture decoding, picked pictures): waiting jobs
//    dropped, running ones asked to stop (a decode stops within a row), every thread joined.
//    After the engine, which hands them answers; before the loop is cleared, since a job ending
//    now may still post to it;
// 6. the main run loop once more, for what the steps above posted or scheduled.
// No thread of the app runs after this, so nothing outlives the state (OpenSSL's, the loop's)
// that the exit tears down.
void endApplication() {
  Application::shared().reset();
  sys::RunLoop& loop = sys::RunLoop::main();
  loop.reset(loop.clockPtr());
  ImageLoader::shared().shutdown();
  sys::HttpClient::shutdown();
  sys::Workers::shared().shutdown();
  loop.reset(loop.clockPtr());
}

int applicationMain(const std::function<std::shared_ptr<ApplicationDelegate>()>& makeDelegate,
                    const Value& launchOptions) {
  Application::shared().launch(makeDelegate ? makeDelegate() : nullptr, launchOptions);
  sys::RunLoop::main().run();
  endApplication();
  return 0;
}

}  // namespace ui
