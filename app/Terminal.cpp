/*
 * Parses the command line, then runs the app on the main run loop and carries out commands from a
 * script file, a line editor at a terminal or piped standard input. Every line goes through
 * pending_ and pump, which takes one line at a time while busy_ is false. A command that acts on
 * the app sets busy_ and starts settleThen. settleCheck then asks Settle again through the run
 * loop until it answers nothing, and afterCommand prints the screen, clears busy_ and pumps again.
 * run answers 2 for bad settings, a bad data folder or an unreadable script, 1 when piped or
 * scripted lines failed, else 0.
 */
#include "app/Terminal.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "app/DataFolder.h"
#include "app/InputLines.h"
#include "app/LineEditor.h"
#include "app/ScreenText.h"
#include "app/Touch.h"

#include "demo/DemoBackend.h"
#include "demo/Server.h"
#include "logic/core/Config.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"

namespace app {

namespace {

// Bounds for each side given to --screen, in points, both inclusive; parseSize reads the numbers
// and parseOptions checks them against these.
constexpr double kSmallestSide = 100;
constexpr double kLargestSide = 4096;

// The error_code overload answers false for a missing or unreadable path instead of throwing.
bool isFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Reads "WxH"; the range of the sides is checked apart.
bool parseSize(const std::string& text, double& w, double& h) {
  // Splits at the first x or X: "375x667" gives "375" and "667"; "375x667x2" leaves "667x2", where
  // strtod stops at the second x, so it fails.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  std::string a = text.substr(0, x), b = text.substr(x + 1);
  // strtod must use up the whole part: "375px" leaves end on 'p' and fails. Without the empty
  // check, an empty part would read as 0 with end already on the terminator.
  w = std::strtod(a.c_str(), &end);
  if (a.empty() || *end) return false;
  h = std::strtod(b.c_str(), &end);
  if (b.empty() || *end) return false;
  return true;
}

}  // namespace

std::string usageText() {
  return "Usage: shopclient [--script FILE] [--screen WxH] [--backend URL] [--data-dir DIR]\n"
         "  --script FILE   run the commands of FILE (one a line), printing each and the screen after it\n"
         "  --screen WxH    screen size in points, e.g. 375x667 (default 320x568; each side 100 to 4096)\n"
         "  --backend URL   the back end's base address ending in /index.php (default: SHOP_BASE_URL, or\n"
         "                  without it the demo back end in this process)\n"
         "  --data-dir DIR  folder for the stored sign-in and settings (created when missing; one that\n"
         "                  is not a folder or cannot be written stops shopclient with status 2)\n";
}

// Scans left to right; a repeated option overwrites the earlier value, and the first mistake stops
// parsing with `error` set. --help only sets a flag, so the options after it are still checked.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option; at the end of argv there is none.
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
      // A size that parses can still fail here: "50x667" is too narrow. "nanxnan" also fails,
      // because every comparison with NaN is false.
      auto inRange = [](double side) { return side >= kSmallestSide && side <= kLargestSide; };
      if (!inRange(o.screenWidth) || !inRange(o.screenHeight)) {
        error = "--screen " + ui::escapeControls(*v) +
                " is out of range: width and height are each from 100 to 4096 points";
        return std::nullopt;
      }
    } else if (arg == "--backend") {
      auto v = value("--backend");
      if (!v) return std::nullopt;
      if (!core::Config::isBackendAddress(*v)) {
        error = "--backend takes an http:// or https:// address ending in /index.php";
        return std::nullopt;
      }
      o.backend = *v;
    } else if (arg == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      // Only an empty value is refused here; whether the folder exists or can be written is
      // checked in run by prepareDataFolder.
      if (v->empty()) {
        error = "--data-dir needs a folder, not an empty value";
        return std::nullopt;
      }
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
  input_.reset();
  editor_.reset();
  if (backend_) backend_->stop();
}

int Terminal::run() {
  // The real clock is installed before anything reads the loop's time, since launchedAt_ and every
  // settle time come from it.
  sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
  // Log lines are for developers; the terminal shows the screens.
  sys::setLogSink([](const std::string&) {});
  // Settings problems and data-folder problems end the run with status 2 before the app launches
  // or any screen is printed.
  if (auto problems = core::Config::shared().problems(); !problems.empty()) {
    for (const auto& problem : problems) std::cerr << "shopclient: " << ui::escapeControls(problem) << "\n";
    return 2;
  }
  if (std::string problem = prepareDataFolder(options_.dataDir, std::cerr); !problem.empty()) {
    std::cerr << "shopclient: " << problem << "\n";
    return 2;
  }

  // A script is read whole before the app starts. scripted_ and inputDone_ together keep standard
  // input unread, and pump leaves once the script's lines are used up.
  if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    // Opening a folder as a file stream can succeed, so a folder is checked for apart and named in
    // the message.
    if (!in || isFolder(options_.script)) {
      std::cerr << "shopclient: cannot read the script " << ui::escapeControls(options_.script)
                << (isFolder(options_.script) ? ": it is a folder" : "") << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) pending_.push_back(line);
    scripted_ = true;
    inputDone_ = true;
  }

  start();
  if (!scripted_) startInput();
  // The first screen goes through the same settle path as a command, with no minimum wait; busy_
  // holds lines typed meanwhile in pending_ until it is printed.
  sys::RunLoop::main().post([this] {
    busy_ = true;
    settleThen(0);
  });
  sys::RunLoop::main().run();
  // The app and its screens go first, then what could still reach the run loop.
  delegate_.reset();
  ui::endApplication();
  // Failed lines change the exit status only for piped or scripted input: a script with one failed
  // line prints the summary and answers 1. At a terminal the status stays 0.
  const bool failures = tally_.failedCount() > 0 && !atTerminal_;
  if (failures) out_ << "\n! " << tally_.summary() << "\n";
  out_.flush();
  return failures ? 1 : 0;
}

void Terminal::start() {
  core::Config& config = core::Config::shared();
  // A width of 0 means no --screen was given, so the platform's default size is kept.
  if (options_.screenWidth > 0) ui::Screen::setMainSize(options_.screenWidth, options_.screenHeight);

  // Base address order: --backend, then one already given to the settings, else a demo server in
  // this process, which also serves as the web host.
  if (!options_.backend.empty()) {
    config.setBaseUrl(options_.backend);
  } else if (!config.baseUrlGiven()) {
    backend_ = std::make_unique<demo::Server>();
    demo_ = demo::installDemo(*backend_);
    config.setBaseUrl(backend_->baseUrl());
    config.setWebHost(backend_->host());
  }

  out_ << "shopclient: the shop client in a terminal\n\nSettings:\n";
  for (const std::string& setting : config.describe()) out_ << "  " << ui::escapeControls(setting) << "\n";
  if (backend_) {
    const demo::DemoAccount& account = demo::demoAccount();
    out_ << "\nDemo back end on " << backend_->host() << ". Demo account: phone " << account.phone << ", password "
         << account.password << ", SMS code " << account.smsCode << ".\n";
  }
  out_ << "Type \"help\" for the commands.\n";
  out_.flush();

  // Taken just before launch; printScreen passes screenText the seconds since this moment.
  launchedAt_ = sys::RunLoop::main().now();
  printed_ = Printed::now();
  delegate_ = shell::launchApplication();
}

void Terminal::startInput() {
  // A line editor is opened only at a terminal; when none opens, InputLines reads standard input
  // line by line instead.
  atTerminal_ = isatty(STDIN_FILENO) == 1;
  // Each line waits its turn on the main queue, as a command typed while the app is busy does.
  auto line = [this](std::string line) { sys::RunLoop::main().post([this, line] { enqueue(line); }); };
  auto ended = [this] { sys::RunLoop::main().post([this] { inputEnded(); }); };
  if (atTerminal_) editor_ = LineEditor::open(STDIN_FILENO, out_, line, ended);
  if (!editor_) input_ = std::make_unique<InputLines>(STDIN_FILENO, line, ended);
}

// A person at the terminal who leaves while a command still waits for the app (an answer that
// does not come), with no typed line waiting before, leaves at once; otherwise the leaving takes
// its turn after those lines, as piped lines always do.
bool Terminal::leavesNow() const { return busy_ && atTerminal_ && !quitting_ && pending_.empty(); }

// While leavesNow holds, a typed quit skips the queue and leaves even though the app still has a
// command waiting; any other line queues behind that command.
void Terminal::enqueue(std::string line) {
  if (leavesNow()) {
    ParseResult parsed = parseCommand(line);
    if (parsed.command && parsed.command->spec->handler == &Terminal::quit) {
      echoTyped(line);
      leave();
      return;
    }
  }
  pending_.push_back(std::move(line));
  pump();
}

// At the end of input, a command still waiting at the terminal makes it leave at once; otherwise
// pump leaves after the queued lines have run.
void Terminal::inputEnded() {
  inputDone_ = true;
  if (leavesNow()) {
    out_ << "\n";
    leave();
    return;
  }
  pump();
}

void Terminal::echoTyped(const std::string& line) {
  if (editor_) {
    // The line editor took the line off its prompt: it is printed as it runs.
    editor_->setPrompt("");
    out_ << "> " << ui::escapeControls(line) << "\n";
  } else if (!atTerminal_ && !scripted_) {
    // A piped line is shown by no terminal: it follows the prompt printed before it.
    out_ << ui::escapeControls(line) << "\n";
  }
}

void Terminal::leave() {
  // quitting_ stops pump and leavesNow; quitting the run loop returns control to run for its
  // cleanup.
  quitting_ = true;
  out_.flush();
  sys::RunLoop::main().quit();
}

void Terminal::pump() {
  // Takes lines until one starts a command that acts on the app (busy_), the queue runs empty or
  // the terminal is leaving; afterCommand calls pump again once that command's screen is printed.
  while (!busy_ && !quitting_) {
    if (pending_.empty()) {
      if (inputDone_) {
        if (!scripted_) out_ << "\n";
        leave();
      }
      return;
    }
    // The tally is handed each line before its command runs, so an error() during the command can
    // be counted against that line.
    std::string line = tally_.next(pending_.front());
    pending_.pop_front();
    echoTyped(line);
    ParseResult parsed = parseCommand(line);
    // No command and no error: the line is skipped, and only a fresh prompt is printed.
    if (!parsed.command && parsed.error.empty()) {
      if (!scripted_) printPrompt();
      continue;
    }
    // Scripted lines are not echoed by echoTyped, so each one is printed here after a blank line.
    if (scripted_) out_ << "\n> " << ui::escapeControls(line) << "\n";
    if (!parsed.command) {
      error(parsed.error);
      if (!scripted_) printPrompt();
      continue;
    }
    const Command& c = *parsed.command;
    busy_ = true;
    // False means the command was refused, failed or printed its own lines (help, quit): no screen
    // follows and the next line is taken at once. After quit, quitting_ ends the loop.
    if (!execute(c)) {
      busy_ = false;
      if (quitting_) return;
      if (!scripted_) printPrompt();
      continue;
    }
    // c.seconds is the minimum wait before the screen is printed, so "wait 2" lets 2 seconds pass
    // before Settle starts judging idleness.
    settleThen(c.seconds);
  }
}

const std::vector<CommandSpec>& commandTable() {
  using A = Arguments;
  using T = Terminal;
  // Built once, on the first call. Each entry holds the command word, its argument form, its help
  // lines, the member handler and the message for wrong arguments. Being a friend, this function
  // can take the addresses of private handlers. "wait" and "outline" share nothingToDo, so they
  // only let the app settle and print the screen again.
  static const std::vector<CommandSpec> table = {
      {"tap",
       A::Name,
       {{"tap X", "tap a button, field, row, tab or bar button"}},
       &T::tap,
       "\"tap\" needs an element, e.g. \"tap 3\"."},
      {"type",
       A::FieldAndText,
       {{"type X TEXT", "empty the field X, then type TEXT into it one character at a time"}},
       &T::type,
       "\"type\" needs a field and a text, e.g. \"type userNameTextField 13800138000\"."},
      {"return",
       A::Name,
       {{"return X", "press the return key in the field X"}},
       &T::pressReturn,
       "\"return\" needs an element, e.g. \"return 3\"."},
      {"swipe",
       A::SwipeTarget,
       {{"swipe left|right", "flick the screen's scroll view (left shows what is to the right)"},
        {"swipe N", "swipe the row numbered N to delete it, as its delete button does (the cart's rows)"}},
       &T::swipe,
       "\"swipe\" takes \"left\", \"right\" or a row's number, e.g. \"swipe 4\"."},
      {"scroll",
       A::OptionalName,
       {{"scroll", "scroll the screen's list or page down by about one screen"},
        {"scroll up", "scroll it up by about one screen"},
        {"scroll X", "scroll until the row or element X is in view (its text, as for tap)"},
        {"scroll [up] LIST",
         "scroll the list or page LIST (its name in the outline, such as #30000) by about one screen"}},
       &T::scroll},
      {"back", A::None, {{"back", "go back one screen (on the image picker: cancel it)"}}, &T::back},
      {"tab",
       A::Name,
       {{"tab N", "switch to tab N (1 to 4) or to the tab with that title"}},
       &T::tab,
       "\"tab\" needs a tab number (1 to 4) or a tab title."},
      {"pull", A::None, {{"pull", "pull the list down to refresh it"}}, &T::pull},
      {"more", A::None, {{"more", "scroll the list to its end and pull it up to load more"}}, &T::more},
      {"alert",
       A::Name,
       {{"alert TITLE", "tap the button TITLE of the dialog on screen (its number names it too)"}},
       &T::alert,
       "\"alert\" needs the title or number of a dialog button, e.g. \"alert 确定\"."},
      {"pick",
       A::Name,
       {{"pick FILE", "give the image picker on screen the picture FILE (a PNG or JPEG file; ~/ is your home folder)"}},
       &T::pick,
       "\"pick\" needs a picture file (PNG or JPEG), e.g. \"pick /tmp/me.jpg\"."},
      {"wait",
       A::Seconds,
       {{"wait S", "let S seconds pass (decimal digits, at most 3600)"}},
       &T::nothingToDo,
       "\"wait\" needs seconds in decimal digits, e.g. \"wait 2\" or \"wait 0.5\"."},
      {"outline", A::None, {{"outline", "print the screen again"}}, &T::nothingToDo},
      {"help", A::None, {{"help", "this list"}}, &T::help},
      {"quit", A::None, {{"quit", "leave"}}, &T::quit},
  };
  return table;
}

bool Terminal::execute(const Command& c) {
  // Every command but help and quit acts on the window.
  if (c.spec->handler != &Terminal::help && c.spec->handler != &Terminal::quit && !ui::Application::shared().window()) {
    error("The app has no window.");
    return false;
  }
  return (this->*(c.spec->handler))(c);
}

bool Terminal::tap(const Command& c) {
  const ui::Window& window = *ui::Application::shared().window();
  // The watch is made before the tap. It is kept only when the tap was not ignored, so that
  // afterCommand can say when the tap changed nothing.
  UnchangedWatch watch(window, c.target);
  std::string ignored;
  if (!succeeded(tapElement(window, c.target, ignored))) return false;
  // A tap the debounced button ignored gives a note, not a failure; the command still counts as
  // acting, so the screen follows.
  if (!ignored.empty()) note(ignored);
  else unchanged_.emplace(std::move(watch));
  return true;
}

bool Terminal::type(const Command& c) {
  return succeeded(typeInto(*ui::Application::shared().window(), c.target, c.text));
}

bool Terminal::pressReturn(const Command& c) {
  return succeeded(pressReturnIn(*ui::Application::shared().window(), c.target));
}

bool Terminal::swipe(const Command& c) {
  const ui::Window& window = *ui::Application::shared().window();
  // "left" means the finger moves left, which shows what lies to the right.
  if (c.target == "left" || c.target == "right") return succeeded(swipeScreen(window, c.target == "left"));
  return succeeded(swipeDeleteRow(window, c.target));
}

bool Terminal::scroll(const Command& c) {
  const ui::Window& window = *ui::Application::shared().window();
  if (c.target.empty() || c.target == "down") return succeeded(scrollScreen(window, true));
  if (c.target == "up") return succeeded(scrollScreen(window, false));
  std::string note;
  if (!succeeded(scrollToElement(window, c.target, note))) return false;
  if (!note.empty()) out_ << note << "\n";
  return true;
}

bool Terminal::back(const Command&) { return succeeded(goBack(*ui::Application::shared().window())); }

bool Terminal::tab(const Command& c) { return succeeded(selectTab(*ui::Application::shared().window(), c.target)); }

bool Terminal::pull(const Command&) { return pullList(true); }

bool Terminal::more(const Command&) { return pullList(false); }

bool Terminal::pullList(bool down) {
  // Each pull drops any earlier watch. Only a pull up sets a new one, so that afterCommand can
  // report a list that reached its end.
  moreWatch_.reset();
  if (!down) moreWatch_.emplace(*ui::Application::shared().window());
  std::string note;
  if (!succeeded(app::pullList(*ui::Application::shared().window(), down, note))) return false;
  if (!note.empty()) out_ << note << "\n";
  return true;
}

bool Terminal::alert(const Command& c) {
  return succeeded(answerDialog(*ui::Application::shared().window(), c.target));
}

bool Terminal::pick(const Command& c) {
  return succeeded(
      pickPicture(*ui::Application::shared().window(), c.target, [this](const std::string& why) { error(why); }));
}

bool Terminal::nothingToDo(const Command&) { return true; }

bool Terminal::help(const Command&) {
  out_ << helpText();
  // Answers false so that the printed list takes the place of a screen and the prompt comes back
  // at once.
  return false;
}

bool Terminal::quit(const Command&) {
  leave();
  return false;
}

void Terminal::settleThen(double minimumWait) {
  // The first check runs after minimumWait, by which time look no longer answers the rest of that
  // wait.
  settle_.start(sys::RunLoop::main().now(), minimumWait);
  sys::RunLoop::main().postDelayed(minimumWait, [this] { settleCheck(); });
}

void Terminal::settleCheck() {
  sys::RunLoop& loop = sys::RunLoop::main();
  const AppActivity activity = currentActivity(ui::Application::shared().window().get());
  // look answers how many seconds to wait, for example 0.002 while a back-end call is in flight,
  // or nothing to print now; each retry is posted, so the app's own work runs between checks.
  if (auto wait = settle_.look(loop.now(), activity)) {
    loop.postDelayed(*wait, [this] { settleCheck(); });
    return;
  }
  afterCommand();
}

void Terminal::afterCommand() {
  // A pull up whose answer held nothing more says so, as the pull after it would.
  if (moreWatch_ && moreWatch_->endedList()) out_ << "(nothing more to load)\n";
  moreWatch_.reset();
  // Settle's sawWork tells the watch whether any call or outside work ran after the tap.
  if (unchanged_ && unchanged_->sawNothing(*ui::Application::shared().window(), settle_.sawWork()))
    note(unchanged_->text());
  unchanged_.reset();
  printScreen();
  // busy_ is cleared only after the screen is printed; pump then takes the next queued line.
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
  out_ << screenText(*window, printed_, sys::RunLoop::main().now() - launchedAt_);
  out_.flush();
}

void Terminal::printPrompt() {
  // With a line editor the prompt belongs to the editor; without one it is written to the output
  // and flushed.
  if (editor_) return editor_->setPrompt("> ");
  out_ << "> ";
  out_.flush();
}

void Terminal::error(const std::string& line) {
  // Only error counts against the line in the tally; note prints the same "!" line without a
  // failure.
  tally_.failed();
  note(line);
}

void Terminal::note(const std::string& line) {
  out_ << "! " << ui::escapeControls(line) << "\n";
  out_.flush();
}

// The touch helpers answer an empty text on success, else the message to print as an error.
bool Terminal::succeeded(const std::string& why) {
  if (!why.empty()) error(why);
  return why.empty();
}

}  // namespace app
