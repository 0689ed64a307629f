#pragma once
// The terminal front end: runs the app on the real clock, prints the current screen (its
// outline with numbered elements, the toasts, any dialog) and carries out a person's commands,
// read from the terminal or from a script file. A screen is printed as soon as the app is idle:
// no back-end call in flight and no one-shot work (debounce, animation, scroll settling,
// overlay hiding) due within half a second. Repeating timers do not hold it; picture and web
// page loads hold it only briefly.
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ScreenText.h"
#include "app/Settle.h"
#include "app/Touch.h"

namespace demo {
class DemoBackend;
class Server;
}  // namespace demo
namespace shell {
class AppDelegate;
}

namespace app {

class InputLines;
class LineEditor;

struct Options {
  std::string script;      // --script FILE
  double screenWidth = 0;  // --screen WxH (0: the platform's default)
  double screenHeight = 0;
  std::string backend;  // --backend URL; empty: SHOP_BASE_URL, or without it the demo back end
  std::string dataDir;  // --data-dir DIR
  bool help = false;
};

// Parses the command line; on a mistake answers nothing and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usageText();

class Terminal {
 public:
  Terminal(Options options, std::ostream& out);
  ~Terminal();
  // Runs until "quit", the end of the script or the end of the input; answers the exit code.
  int run();

 private:
  friend const std::vector<CommandSpec>& commandTable();

  void start();
  void startInput();
  void enqueue(std::string line);
  void inputEnded();
  bool leavesNow() const;
  void echoTyped(const std::string& line);
  void leave();
  void pump();
  // Carries out the command through its handler; answers whether it acted on the app.
  bool execute(const Command& command);
  // The command handlers (see commandTable): each answers whether it acted on the app (the
  // screen follows once the app is idle), or printed its own lines instead.
  bool tap(const Command& command);
  bool type(const Command& command);
  bool pressReturn(const Command& command);
  bool swipe(const Command& command);
  bool scroll(const Command& command);
  bool back(const Command& command);
  bool tab(const Command& command);
  bool pull(const Command& command);
  bool more(const Command& command);
  bool alert(const Command& command);
  bool pick(const Command& command);
  bool nothingToDo(const Command& command);
  bool help(const Command& command);
  bool quit(const Command& command);
  // Pulls the list down (refresh) or up (load more), printing the list's note.
  bool pullList(bool down);
  // Prints the screen once the app is idle and at least `minimumWait` seconds have passed.
  void settleThen(double minimumWait);
  void settleCheck();
  void afterCommand();
  void printScreen();
  void printPrompt();
  // Prints a failed command's line; the line counts as failed.
  void error(const std::string& line);
  // Prints a note on a "!" line; it is no failure.
  void note(const std::string& line);
  // Prints `why` as an error unless it is empty; answers whether it was.
  bool succeeded(const std::string& why);

  Options options_;
  std::ostream& out_;
  std::unique_ptr<demo::Server> backend_;
  std::shared_ptr<demo::DemoBackend> demo_;
  std::shared_ptr<shell::AppDelegate> delegate_;
  std::unique_ptr<InputLines> input_;   // piped lines
  std::unique_ptr<LineEditor> editor_;  // or lines typed at a terminal
  std::deque<std::string> pending_;
  bool scripted_ = false;
  bool atTerminal_ = false;  // the lines are typed at a terminal, not piped
  bool busy_ = false;
  bool inputDone_ = false;
  bool quitting_ = false;
  std::optional<MoreWatch> moreWatch_;       // the last "more", until the screen after it
  std::optional<UnchangedWatch> unchanged_;  // the last tap, until the screen after it
  LineTally tally_;
  Printed printed_;
  double launchedAt_ = 0;
  Settle settle_;
};

}  // namespace app
