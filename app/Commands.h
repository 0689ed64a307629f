#pragma once
// The terminal's command language: one command a line.
#include <optional>
#include <string>

namespace app {

struct Command {
  enum class Kind { Tap, Type, Return, Swipe, Back, Tab, Pull, More, Alert, Pick, Wait, Outline, Quit, Help };
  Kind kind = Kind::Help;
  std::string target;  // element, swipe direction or row number, tab, alert title, picture file
  std::string text;    // text to type
  double seconds = 0;  // wait
};

struct ParseResult {
  std::optional<Command> command;  // none for a blank or comment line when error is empty
  std::string error;               // a line for the person when the command is not understood
};

// Blank lines and lines starting with "#" are nothing. Element names may be quoted ("...")
// to hold spaces; an unquoted target of tap, return, alert and pick is the rest of the line.
ParseResult parseCommand(const std::string& line);

// The help text listing every command.
std::string helpText();

}  // namespace app
