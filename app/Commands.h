#pragma once
// The terminal's command language: one command a line. Every command is one row of the command
// table: its word, how its arguments are read, its help lines and the terminal's handler. The
// parser, the terminal's dispatcher and "help" all read that table.
#include <optional>
#include <string>
#include <vector>

namespace app {

class Terminal;
struct Command;

// How the words after the command's word are read.
enum class Arguments {
  None,          // nothing may follow
  Name,          // the rest of the line is one name (quotes around it are dropped); required
  OptionalName,  // the same, or nothing
  FieldAndText,  // a field's name (quoted when it holds spaces), then the rest as the text
  SwipeTarget,   // "left", "right" or a row's number
  Seconds,       // decimal seconds from 0 to kMostSeconds
};

// The longest "wait".
constexpr double kMostSeconds = 3600;

// One line of "help": the command as typed and what it does.
struct Usage {
  const char* syntax;
  const char* text;
};

struct CommandSpec {
  const char* word;
  Arguments arguments;
  std::vector<Usage> usage;
  // The terminal's handler: answers whether the command acted (the screen is printed once the
  // app is idle) or printed its own lines instead (an error, the help).
  bool (Terminal::*handler)(const Command&);
  const char* missing = "";  // the line for the person when a required argument is missing or wrong
};

// Every command, in the order "help" lists them.
const std::vector<CommandSpec>& commandTable();

struct Command {
  const CommandSpec* spec = nullptr;
  std::string target;  // element, swipe direction or row number, tab, alert title, picture file
  std::string text;    // text to type
  double seconds = 0;  // wait
};

struct ParseResult {
  std::optional<Command> command;  // none for a blank or comment line when error is empty
  std::string error;               // a line for the person when the command is not understood
};

// Blank lines are nothing. A "#" at the start of a line, or between blanks (or a blank and the
// line's end) outside quotes, starts a comment to the end of the line. Element names may be quoted ("...") to hold
// spaces or a " #"; an unquoted name is the rest of the line.
ParseResult parseCommand(const std::string& line);

// The help text listing every command.
std::string helpText();

// The lines read (script or piped) and those whose command failed: not understood, or refused
// (no element of that name, a wrong argument). Notes, such as a tap a button ignored, are no
// failures.
class LineTally {
 public:
  // Counts the next line and answers it, the first without a UTF-8 byte-order mark.
  std::string next(std::string line);
  // The line read last failed.
  void failed();
  int failedCount() const { return static_cast<int>(failed_.size()); }
  // "2 of 17 lines failed: lines 4 and 9."
  std::string summary() const;

 private:
  int lines_ = 0;
  std::vector<int> failed_;
};

}  // namespace app
