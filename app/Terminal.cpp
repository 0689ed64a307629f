#include "app/Terminal.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "app/ScreenText.h"
#include "app/Touch.h"

#include "core/AppDelegate.h"
#include "core/Config.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/PullRefresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/FakeBackend.h"
#include "testing/demo/DemoBackend.h"

namespace app {

namespace {

bool parseSize(const std::string& text, double& w, double& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  std::string a = text.substr(0, x), b = text.substr(x + 1);
  w = std::strtod(a.c_str(), &end);
  if (a.empty() || *end) return false;
  h = std::strtod(b.c_str(), &end);
  if (b.empty() || *end) return false;
  return w >= 100 && h >= 100 && w <= 4096 && h <= 4096;
}

std::shared_ptr<ui::TabBarController> visibleTabBar(const ui::Window& window) {
  std::shared_ptr<ui::TabBarController> found;
  std::shared_ptr<ui::ViewController> vc = window.rootViewController();
  while (vc) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(vc)) found = tabs;
    auto presented = vc->presentedViewController();
    if (!presented || std::dynamic_pointer_cast<ui::AlertController>(presented)) break;
    vc = presented;
    found = nullptr;  // a presented screen covers the tabs below it
  }
  return found;
}

std::shared_ptr<ui::ViewController> currentScreen() {
  auto window = ui::Application::shared().window();
  return window ? shoptest::topScreen(*window) : nullptr;
}

// An element by number, outlet name, action or text; else any view with that outlet name.
std::shared_ptr<ui::View> resolveView(const std::string& key) {
  auto window = ui::Application::shared().window();
  if (!window) return nullptr;
  auto items = ui::outlineItems(*window);
  if (const ui::OutlineItem* item = ui::findItem(items, key)) {
    if (auto v = item->view.lock()) return v;
  }
  return window->viewWithOutletName(key);
}

}  // namespace

std::string usageText() {
  return "Usage: shopclient [--script FILE] [--screen WxH] [--backend URL] [--data-dir DIR]\n"
         "  --script FILE   run the commands of FILE (one a line), printing each and the screen after it\n"
         "  --screen WxH    screen size in points, e.g. 375x667 (default 320x568)\n"
         "  --backend URL   the back end's base address ending in /index.php (default: the demo back end\n"
         "                  in this process)\n"
         "  --data-dir DIR  folder for the stored sign-in and settings\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (arg == "--screen") {
      auto v = value("--screen");
      if (!v) return std::nullopt;
      if (!parseSize(*v, o.screenWidth, o.screenHeight)) {
        error = "--screen takes WIDTHxHEIGHT in points, e.g. 375x667";
        return std::nullopt;
      }
    } else if (arg == "--backend") {
      auto v = value("--backend");
      if (!v) return std::nullopt;
      if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
        error = "--backend takes an http:// or https:// address ending in /index.php";
        return std::nullopt;
      }
      o.backend = *v;
    } else if (arg == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return o;
}

Terminal::Terminal(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {}

Terminal::~Terminal() {
  if (backend_) backend_->stop();
}

int Terminal::run() {
  sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
  // Log lines are for developers; the terminal shows the screens.
  sys::setLogSink([](const std::string&) {});

  if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    if (!in) {
      std::cerr << "shopclient: cannot read the script " << ui::escapeControls(options_.script) << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) pending_.push_back(line);
    scripted_ = true;
    inputDone_ = true;
  }

  start();
  if (!scripted_) startInputThread();
  sys::RunLoop::main().post([this] {
    busy_ = true;
    settleThen(0);
  });
  sys::RunLoop::main().run();
  out_.flush();
  return 0;
}

void Terminal::start() {
  core::Config& config = core::Config::shared();
  if (!options_.dataDir.empty()) config.setDataDir(options_.dataDir);
  if (options_.screenWidth > 0) ui::Screen::setMainSize(options_.screenWidth, options_.screenHeight);

  if (options_.backend.empty()) {
    backend_ = std::make_unique<shoptest::FakeBackend>();
    demo_ = demo::installDemo(*backend_);
    config.setBaseUrl(backend_->baseUrl());
    config.setWebHost(backend_->host());
  } else {
    config.setBaseUrl(options_.backend);
  }

  out_ << "shopclient: the shop client in a terminal\n\nSettings:\n";
  std::string settings = config.describe();
  for (size_t pos = 0; pos < settings.size();) {
    size_t nl = settings.find('\n', pos);
    if (nl == std::string::npos) nl = settings.size();
    out_ << "  " << ui::escapeControls(settings.substr(pos, nl - pos)) << "\n";
    pos = nl + 1;
  }
  if (backend_) {
    const demo::DemoAccount& account = demo::demoAccount();
    out_ << "\nDemo back end on " << backend_->host() << ". Demo account: phone " << account.phone
         << ", password " << account.password << ", SMS code " << account.smsCode << ".\n";
  }
  out_ << "Type \"help\" for the commands.\n";
  out_.flush();

  launchedAt_ = sys::RunLoop::main().now();
  toastsShown_ = ui::ProgressHUD::history().size();
  delegate_ = core::launchApplication();
}

void Terminal::startInputThread() {
  std::thread([this] {
    for (std::string line; std::getline(std::cin, line);) {
      sys::RunLoop::main().post([this, line] { enqueue(line); });
    }
    sys::RunLoop::main().post([this] { inputEnded(); });
  }).detach();
}

void Terminal::enqueue(std::string line) {
  pending_.push_back(std::move(line));
  pump();
}

void Terminal::inputEnded() {
  inputDone_ = true;
  pump();
}

void Terminal::pump() {
  while (!busy_ && !quitting_) {
    if (pending_.empty()) {
      if (inputDone_) {
        quitting_ = true;
        if (!scripted_) out_ << "\n";
        out_.flush();
        sys::RunLoop::main().quit();
      }
      return;
    }
    std::string line = pending_.front();
    pending_.pop_front();
    ParseResult parsed = parseCommand(line);
    if (!parsed.command && parsed.error.empty()) {
      if (!scripted_) printPrompt();
      continue;
    }
    if (scripted_) out_ << "\n> " << ui::escapeControls(line) << "\n";
    if (!parsed.command) {
      error(parsed.error);
      if (!scripted_) printPrompt();
      continue;
    }
    const Command& c = *parsed.command;
    if (c.kind == Command::Kind::Quit) {
      quitting_ = true;
      out_.flush();
      sys::RunLoop::main().quit();
      return;
    }
    if (c.kind == Command::Kind::Help) {
      out_ << helpText();
      if (!scripted_) printPrompt();
      continue;
    }
    busy_ = true;
    bool done = execute(c);
    if (!done) {
      busy_ = false;
      if (!scripted_) printPrompt();
      continue;
    }
    settleThen(c.kind == Command::Kind::Wait ? c.seconds : 0);
  }
}

bool Terminal::execute(const Command& c) {
  static const std::map<Command::Kind, Handler> handlers = {
      {Command::Kind::Tap, &Terminal::tap},          {Command::Kind::Type, &Terminal::type},
      {Command::Kind::Return, &Terminal::pressReturn}, {Command::Kind::Swipe, &Terminal::swipe},
      {Command::Kind::Back, &Terminal::back},        {Command::Kind::Tab, &Terminal::tab},
      {Command::Kind::Pull, &Terminal::pullOrMore},  {Command::Kind::More, &Terminal::pullOrMore},
      {Command::Kind::Alert, &Terminal::alert},      {Command::Kind::Pick, &Terminal::pick},
      {Command::Kind::Wait, &Terminal::nothingToDo}, {Command::Kind::Outline, &Terminal::nothingToDo},
  };
  if (!ui::Application::shared().window()) {
    error("The app has no window.");
    return false;
  }
  auto it = handlers.find(c.kind);
  return it != handlers.end() && (this->*(it->second))(c);
}

bool Terminal::tap(const Command& c) {
  std::string why = tapElement(*ui::Application::shared().window(), c.target);
  if (!why.empty()) error(why);
  return why.empty();
}

bool Terminal::type(const Command& c) {
  auto view = resolveView(c.target);
  if (!view) {
    noElement(c.target);
    return false;
  }
  // The field then holds TEXT: what it held is deleted first, so a mistyped value can be typed again.
  if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
    int held = static_cast<int>(sys::textLength(field->text()));
    if (held > 0) ui::test::deleteBackward(*field, held);
    ui::test::typeText(*field, c.text);
    return true;
  }
  if (auto textView = std::dynamic_pointer_cast<ui::TextView>(view)) {
    ui::test::replace(*textView, 0, sys::textLength(textView->text()), "");
    ui::test::typeText(*textView, c.text);
    return true;
  }
  error("\"" + c.target + "\" is not a text field.");
  return false;
}

bool Terminal::pressReturn(const Command& c) {
  auto view = resolveView(c.target);
  if (!view) {
    noElement(c.target);
    return false;
  }
  auto field = std::dynamic_pointer_cast<ui::TextField>(view);
  if (!field) {
    error("\"" + c.target + "\" is not a text field.");
    return false;
  }
  ui::test::pressReturn(*field);
  return true;
}

bool Terminal::swipe(const Command& c) {
  auto screen = currentScreen();
  std::shared_ptr<ui::ScrollView> scroll;
  if (screen) {
    scroll = shoptest::findScrollView(*screen->view(), [](const ui::ScrollView& s) {
      return s.contentSize().width > s.bounds().width();
    });
    if (!scroll) scroll = shoptest::findScrollView(*screen->view(), [](const ui::ScrollView&) { return true; });
  }
  if (!scroll) {
    error("Nothing on this screen can be swiped.");
    return false;
  }
  if (!shoptest::flick(*scroll, c.target == "left")) {
    error("The screen does not scroll.");
    return false;
  }
  return true;
}

bool Terminal::back(const Command&) {
  if (auto screen = currentScreen()) {
    if (auto left = screen->navigationItem().leftBarButtonItem()) {
      if (auto custom = left->customView()) {
        if (ui::test::tap(custom)) return true;
      } else if (ui::test::tapBarButton(*left)) {
        return true;
      }
    }
    auto nav = screen->navigationController();
    if (nav && nav->viewControllers().size() > 1 && ui::test::tapBack(*nav)) return true;
    // Screens that hide the navigation bar draw their own back button.
    if (auto own = screen->view()->viewWithOutletName("backButton"); own && ui::test::tap(own)) return true;
  }
  error("There is no way back from this screen.");
  return false;
}

bool Terminal::tab(const Command& c) {
  auto tabs = visibleTabBar(*ui::Application::shared().window());
  if (!tabs) {
    error("There are no tabs on this screen.");
    return false;
  }
  const auto& vcs = tabs->viewControllers();
  size_t index = vcs.size();
  char* end = nullptr;
  long n = std::strtol(c.target.c_str(), &end, 10);
  if (end && !*end) {
    if (n >= 1 && static_cast<size_t>(n) <= vcs.size()) index = static_cast<size_t>(n - 1);
  } else {
    auto tabItems = tabs->tabBar()->items();
    for (size_t i = 0; i < tabItems.size(); ++i) {
      if (tabItems[i] && tabItems[i]->title() == c.target) index = i;
    }
  }
  if (index >= vcs.size()) {
    error("There is no tab \"" + c.target + "\"; the tabs are numbered 1 to " + std::to_string(vcs.size()) + ".");
    return false;
  }
  tabs->tapTab(index);
  return true;
}

bool Terminal::pullOrMore(const Command& c) {
  const bool down = c.kind == Command::Kind::Pull;
  auto screen = currentScreen();
  std::shared_ptr<ui::ScrollView> scroll;
  if (screen) {
    scroll = shoptest::findScrollView(*screen->view(), [down](const ui::ScrollView& s) {
      return down ? s.refreshHeader() != nullptr : s.refreshFooter() != nullptr;
    });
  }
  if (!scroll) {
    error(down ? "Nothing on this screen can be pulled to refresh." : "Nothing on this screen loads more.");
    return false;
  }
  if (!(down ? ui::test::pullDown(scroll) : ui::test::pullUp(scroll))) {
    out_ << (down ? "(the list is refreshing already)\n" : "(nothing more to load)\n");
  }
  return true;
}

bool Terminal::alert(const Command& c) {
  if (!ui::test::alertAction(*ui::Application::shared().window(), c.target)) {
    error("There is no dialog button \"" + c.target + "\" on screen.");
    return false;
  }
  return true;
}

bool Terminal::pick(const Command& c) {
  std::string why = pickPicture(*ui::Application::shared().window(), c.target);
  if (!why.empty()) error(why);
  return why.empty();
}

bool Terminal::nothingToDo(const Command&) { return true; }

void Terminal::settleThen(double minimumWait) {
  settle_.start(sys::RunLoop::main().now(), minimumWait);
  sys::RunLoop::main().postDelayed(minimumWait, [this] { settleCheck(); });
}

void Terminal::settleCheck() {
  sys::RunLoop& loop = sys::RunLoop::main();
  AppActivity activity;
  activity.calls = sys::HttpClient::inFlight();
  activity.outsideWork = loop.externalWork();
  activity.nextOneShot = loop.nextOneShotDueTime();
  if (auto wait = settle_.look(loop.now(), activity)) {
    loop.postDelayed(*wait, [this] { settleCheck(); });
    return;
  }
  afterCommand();
}

void Terminal::afterCommand() {
  printScreen();
  busy_ = false;
  if (!scripted_) printPrompt();
  pump();
}

void Terminal::printScreen() {
  auto window = ui::Application::shared().window();
  if (!window) {
    out_ << "(no window)\n";
    return;
  }
  out_ << screenText(*window, toastsShown_, sys::RunLoop::main().now() - launchedAt_);
  out_.flush();
}

void Terminal::printPrompt() {
  out_ << "> ";
  out_.flush();
}

void Terminal::error(const std::string& line) {
  out_ << "! " << ui::escapeControls(line) << "\n";
  out_.flush();
}

void Terminal::noElement(const std::string& name) {
  error("There is no element \"" + name + "\" on this screen. Type \"outline\" to see the numbered elements.");
}

}  // namespace app
