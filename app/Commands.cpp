#include "app/Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace app {

namespace {

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Splits off the first word (or a quoted text) of `s`; the rest is left in `rest`, trimmed.
std::string firstWord(const std::string& s, std::string& rest) {
  std::string t = trim(s);
  if (!t.empty() && t[0] == '"') {
    size_t close = t.find('"', 1);
    if (close != std::string::npos) {
      rest = trim(t.substr(close + 1));
      return t.substr(1, close - 1);
    }
  }
  size_t space = 0;
  while (space < t.size() && !std::isspace(static_cast<unsigned char>(t[space]))) ++space;
  rest = trim(t.substr(space));
  return t.substr(0, space);
}

// The whole rest of the line as one name, without surrounding quotes.
std::string wholeName(const std::string& s) {
  std::string t = trim(s);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

}  // namespace

ParseResult parseCommand(const std::string& line) {
  ParseResult result;
  std::string rest;
  std::string word = firstWord(line, rest);
  if (word.empty() || word[0] == '#') return result;

  static const std::map<std::string, Command::Kind> kinds = {
      {"tap", Command::Kind::Tap},     {"type", Command::Kind::Type},       {"return", Command::Kind::Return},
      {"swipe", Command::Kind::Swipe}, {"back", Command::Kind::Back},       {"tab", Command::Kind::Tab},
      {"pull", Command::Kind::Pull},   {"more", Command::Kind::More},       {"alert", Command::Kind::Alert},
      {"pick", Command::Kind::Pick},   {"wait", Command::Kind::Wait},       {"outline", Command::Kind::Outline},
      {"quit", Command::Kind::Quit},   {"help", Command::Kind::Help},
  };
  auto it = kinds.find(word);
  if (it == kinds.end()) {
    result.error = "Unknown command \"" + word + "\". Type \"help\" for the list of commands.";
    return result;
  }
  Command c;
  c.kind = it->second;
  switch (c.kind) {
    case Command::Kind::Tap:
    case Command::Kind::Return:
    case Command::Kind::Alert:
      c.target = wholeName(rest);
      if (c.target.empty()) {
        result.error = "\"" + word + "\" needs " +
                       (c.kind == Command::Kind::Alert ? "the title of a dialog button" : "an element") +
                       ", e.g. \"" + word + " 3\".";
        return result;
      }
      break;
    case Command::Kind::Pick:
      c.target = wholeName(rest);
      if (c.target.empty()) {
        result.error = "\"pick\" needs a picture file (PNG or JPEG), e.g. \"pick /tmp/me.jpg\".";
        return result;
      }
      break;
    case Command::Kind::Type: {
      std::string text;
      c.target = firstWord(rest, text);
      c.text = wholeName(text);
      if (c.target.empty()) {
        result.error = "\"type\" needs a field and a text, e.g. \"type userNameTextField 13800138000\".";
        return result;
      }
      break;
    }
    case Command::Kind::Swipe: {
      c.target = trim(rest);
      const bool number = !c.target.empty() && std::all_of(c.target.begin(), c.target.end(), [](char ch) {
        return ch >= '0' && ch <= '9';
      });
      if (c.target != "left" && c.target != "right" && !number) {
        result.error = "\"swipe\" takes \"left\", \"right\" or a row's number, e.g. \"swipe 4\".";
        return result;
      }
      break;
    }
    case Command::Kind::Tab:
      c.target = wholeName(rest);
      if (c.target.empty()) {
        result.error = "\"tab\" needs a tab number (1 to 4) or a tab title.";
        return result;
      }
      break;
    case Command::Kind::Wait: {
      std::string t = trim(rest);
      char* end = nullptr;
      double s = t.empty() ? -1 : std::strtod(t.c_str(), &end);
      if (t.empty() || (end && *end) || !(s >= 0) || s > 3600) {
        result.error = "\"wait\" needs a number of seconds, e.g. \"wait 2\".";
        return result;
      }
      c.seconds = s;
      break;
    }
    default:
      if (!trim(rest).empty()) {
        result.error = "\"" + word + "\" takes nothing after it.";
        return result;
      }
      break;
  }
  result.command = c;
  return result;
}

std::string helpText() {
  return "Commands (X is an element's number, its outlet name, the action it sends such as\n"
         "\"login:\", its visible text or a field's placeholder; quote names that hold spaces):\n"
         "  tap X            tap a button, field, row, tab or bar button\n"
         "  type X TEXT      empty the field X, then type TEXT into it one character at a time\n"
         "  return X         press the return key in the field X\n"
         "  swipe left|right flick the screen's scroll view (left shows what is to the right)\n"
         "  swipe N          swipe the row numbered N to delete it (as its delete button does)\n"
         "  back             go back one screen\n"
         "  tab N            switch to tab N (1 to 4) or the tab with that title\n"
         "  pull             pull the list down to refresh it\n"
         "  more             pull the list up to load more\n"
         "  alert TITLE      tap the button TITLE of the dialog on screen\n"
         "  pick FILE        give the image picker on screen the picture FILE (PNG or JPEG)\n"
         "  wait S           let S seconds pass\n"
         "  outline          show the screen again\n"
         "  help             this list\n"
         "  quit             leave\n";
}

}  // namespace app
