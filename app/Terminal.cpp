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
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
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
      if (!ui::URLRequest(*v).isWebAddress()) {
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
  return succeeded(tapElement(*ui::Application::shared().window(), c.target));
}

bool Terminal::type(const Command& c) {
  return succeeded(typeInto(*ui::Application::shared().window(), c.target, c.text));
}

bool Terminal::pressReturn(const Command& c) {
  return succeeded(pressReturnIn(*ui::Application::shared().window(), c.target));
}

bool Terminal::swipe(const Command& c) {
  const ui::Window& window = *ui::Application::shared().window();
  if (c.target == "left" || c.target == "right") return succeeded(swipeScreen(window, c.target == "left"));
  return succeeded(swipeDeleteRow(window, c.target));
}

bool Terminal::back(const Command&) {
  return succeeded(goBack(*ui::Application::shared().window()));
}

bool Terminal::tab(const Command& c) {
  return succeeded(selectTab(*ui::Application::shared().window(), c.target));
}

bool Terminal::pullOrMore(const Command& c) {
  std::string note;
  if (!succeeded(pullList(*ui::Application::shared().window(), c.kind == Command::Kind::Pull, note))) return false;
  if (!note.empty()) out_ << note << "\n";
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
  return succeeded(pickPicture(*ui::Application::shared().window(), c.target));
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

bool Terminal::succeeded(const std::string& why) {
  if (!why.empty()) error(why);
  return why.empty();
}

}  // namespace app
