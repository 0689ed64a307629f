#include "app/Terminal.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <thread>

#include "core/AppDelegate.h"
#include "core/Config.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePicker.h"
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

// One-shot work due within this time holds a screen back (the press debounce's 0.1 s delay,
// 0.3 s animations, scroll settling, overlay hiding); work due later does not.
constexpr double kIdleHorizon = 0.5;
// Pictures still loading when the app is idle hold the screen this long at most; a slow
// picture host never holds a command longer.
constexpr double kPictureGrace = 0.3;
// How often a screen waiting for a back-end call or a picture looks again.
constexpr double kCallPoll = 0.002;
// A screen is printed at the latest this long after a command.
constexpr double kSettleCap = 30.0;
constexpr const char* kRule = "────────────────────────────────────────────────────────────";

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

std::string className(const ui::ViewController& vc) {
  const char* mangled = typeid(vc).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string toastText(const ui::ProgressHUD& hud) {
  return hud.detailsLabelText().empty() ? hud.labelText() : hud.detailsLabelText();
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

ui::Point centreInWindow(const ui::View& view) {
  const ui::Rect b = view.bounds();
  return view.convertPoint({b.x() + b.width() / 2, b.y() + b.height() / 2}, nullptr);
}

// The numbered element a touch on `view` reaches instead of it: an element around it, or one
// beside it (same parent, in front) that covers its centre, such as a header's control over
// the header's title.
const ui::OutlineItem* coveringItem(const std::vector<ui::OutlineItem>& items, const ui::View& view) {
  const ui::OutlineItem* around = nullptr;
  const ui::OutlineItem* over = nullptr;
  auto parent = view.superview();
  const ui::Point centre = centreInWindow(view);
  for (const auto& item : items) {
    if (item.number == 0 || !item.activate) continue;
    auto v = item.view.lock();
    if (!v || v.get() == &view || !v->acceptsTouches()) continue;
    if (view.isDescendantOf(v.get())) {
      around = &item;  // the deepest comes last
    } else if (parent && v->superview() == parent && v->convertRect(v->bounds(), nullptr).contains(centre)) {
      over = &item;  // the front-most comes last
    }
  }
  return over ? over : around;
}

std::string kindWord(const std::string& kind) {
  if (kind == "TextField") return "field";
  if (kind == "Image") return "picture";
  std::string word = kind;
  for (auto& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return word;
}

// Why a tap on the element did nothing, and what to tap instead.
std::string whyNoTap(const std::vector<ui::OutlineItem>& items, const ui::OutlineItem* item, const ui::View& view,
                     const std::string& name) {
  const std::string shown = "\"" + (item && !item->texts.empty() ? item->texts.front() : name) + "\"";
  if (view.isHidden() || (item && item->hasState("hidden"))) return shown + " is hidden.";
  if (item && item->hasState("disabled")) return shown + " is disabled.";
  // The nearest numbered element.
  const ui::Point centre = centreInWindow(view);
  const ui::OutlineItem* nearest = nullptr;
  double best = 0;
  for (const auto& other : items) {
    auto v = other.number > 0 ? other.view.lock() : nullptr;
    if (!v) continue;
    const ui::Point p = centreInWindow(*v);
    const double d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
    if (!nearest || d < best) {
      nearest = &other;
      best = d;
    }
  }
  const std::string what = shown + " is a " + kindWord(item ? item->kind : "element");
  if (!nearest) return what + " and does nothing when tapped.";
  return what + "; tap the " + kindWord(nearest->kind) + " beside it: [" + std::to_string(nearest->number) + "]";
}

// The outline without its toasts: the terminal prints each toast once, below the screen.
std::vector<ui::OutlineItem> withoutToasts(std::vector<ui::OutlineItem> items) {
  std::vector<ui::OutlineItem> kept;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != "Toast") {
      kept.push_back(std::move(items[i]));
      continue;
    }
    const int depth = items[i].depth;
    while (i + 1 < items.size() && items[i + 1].depth > depth) ++i;
  }
  return kept;
}

bool isPngOrJpeg(std::string_view head) {
  return head.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || head.rfind("\xff\xd8\xff", 0) == 0;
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
      std::cerr << "shopclient: cannot read the script " << options_.script << "\n";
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
  auto window = ui::Application::shared().window();
  auto items = ui::outlineItems(*window);
  const ui::OutlineItem* item = ui::findItem(items, c.target);
  if (item && item->actionable && item->activate) {
    item->activate();
    return true;
  }
  auto view = item ? item->view.lock() : window->viewWithOutletName(c.target);
  if (!view) {
    noElement(c.target);
    return false;
  }
  if (const ui::OutlineItem* cover = coveringItem(items, *view)) {
    cover->activate();  // a finger on the text lands on the element over or around it
    return true;
  }
  if (ui::test::tap(view)) return true;
  error(whyNoTap(items, item, *view, c.target));
  return false;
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
  std::shared_ptr<ui::ImagePickerController> picker;
  for (auto vc = ui::Application::shared().window()->rootViewController(); vc && !picker;
       vc = vc->presentedViewController()) {
    picker = std::dynamic_pointer_cast<ui::ImagePickerController>(vc);
  }
  if (!picker) {
    error("There is no image picker on screen: open one first (for example by tapping the avatar).");
    return false;
  }
  std::ifstream in(c.target, std::ios::binary);
  if (!in) {
    error("Cannot read the file \"" + c.target + "\".");
    return false;
  }
  char head[8] = {};
  in.read(head, sizeof head);
  if (!isPngOrJpeg(std::string_view(head, static_cast<size_t>(in.gcount())))) {
    error("\"" + c.target + "\" is not a PNG or JPEG picture.");
    return false;
  }
  if (!ui::test::pickImage(picker, c.target)) {
    error("\"" + c.target + "\" cannot be read as a picture.");
    return false;
  }
  return true;
}

bool Terminal::nothingToDo(const Command&) { return true; }

void Terminal::settleThen(double minimumWait) {
  double now = sys::RunLoop::main().now();
  settleReadyAt_ = now + minimumWait;
  settleDeadline_ = settleReadyAt_ + kSettleCap;
  idleSince_ = -1;
  sys::RunLoop::main().postDelayed(minimumWait, [this] { settleCheck(); });
}

void Terminal::settleCheck() {
  sys::RunLoop& loop = sys::RunLoop::main();
  const double now = loop.now();
  if (now < settleReadyAt_) {
    loop.postDelayed(settleReadyAt_ - now, [this] { settleCheck(); });
    return;
  }
  const int calls = sys::HttpClient::inFlight();
  const double due = loop.nextOneShotDueTime();
  const bool idle = calls == 0 && due > now + kIdleHorizon;
  if (!idle) idleSince_ = -1;
  else if (idleSince_ < 0) idleSince_ = now;
  // Picture loads are the outside work that is not a back-end call.
  const bool pictures = loop.externalWork() > calls;
  if ((idle && (!pictures || now - idleSince_ >= kPictureGrace)) || now >= settleDeadline_) {
    afterCommand();
    return;
  }
  // Look again when the due work has run, or soon while a call or a picture is out.
  const double next = idle || calls > 0 ? kCallPoll : std::clamp(due - now, 0.0, kCallPoll);
  loop.postDelayed(next, [this] { settleCheck(); });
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
  auto screen = shoptest::topScreen(*window);
  double t = sys::RunLoop::main().now() - launchedAt_;
  char when[32];
  std::snprintf(when, sizeof when, "%.1f s", t);
  out_ << kRule << "\n";
  if (screen) {
    std::string title = screen->title();
    if (title.empty()) title = screen->navigationItem().title();
    out_ << "Screen: " << ui::escapeControls(className(*screen));
    if (!title.empty()) out_ << " " << ui::quoted(title);
    out_ << "   (" << when << " after start)\n";
  }
  out_ << ui::outlineText(withoutToasts(ui::outlineItems(*window)));
  // Each toast once, when it first shows.
  const auto& history = ui::ProgressHUD::history();
  for (size_t i = toastsShown_; i < history.size(); ++i) {
    if (history[i]->mode() == ui::ProgressHUD::Mode::Text)
      out_ << "Toast: " << ui::escapeControls(toastText(*history[i])) << "\n";
  }
  toastsShown_ = history.size();
  for (const auto& dialog : ui::test::dialogs(*window)) {
    out_ << "Dialog:";
    if (!dialog.title.empty()) out_ << " " << ui::escapeControls(dialog.title);
    if (!dialog.message.empty())
      out_ << (dialog.title.empty() ? " " : " - ") << ui::escapeControls(dialog.message);
    out_ << "  [";
    for (size_t i = 0; i < dialog.buttons.size(); ++i) out_ << (i ? ", " : "") << ui::escapeControls(dialog.buttons[i]);
    out_ << "]  (answer with: alert TITLE)\n";
  }
  out_ << kRule << "\n";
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
