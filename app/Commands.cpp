#include "app/Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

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

  const auto& table = commandTable();
  auto spec = std::find_if(table.begin(), table.end(), [&](const CommandSpec& s) { return word == s.word; });
  if (spec == table.end()) {
    result.error = "Unknown command \"" + word + "\". Type \"help\" for the list of commands.";
    return result;
  }
  Command c;
  c.spec = &*spec;
  bool understood = true;
  switch (spec->arguments) {
    case Arguments::None: understood = trim(rest).empty(); break;
    case Arguments::Name:
      c.target = wholeName(rest);
      understood = !c.target.empty();
      break;
    case Arguments::OptionalName: c.target = wholeName(rest); break;
    case Arguments::FieldAndText: {
      std::string text;
      c.target = firstWord(rest, text);
      c.text = wholeName(text);
      understood = !c.target.empty();
      break;
    }
    case Arguments::SwipeTarget: {
      c.target = trim(rest);
      const bool number = !c.target.empty() &&
                          std::all_of(c.target.begin(), c.target.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
      understood = c.target == "left" || c.target == "right" || number;
      break;
    }
    case Arguments::Seconds: {
      std::string t = trim(rest);
      char* end = nullptr;
      double s = t.empty() ? -1 : std::strtod(t.c_str(), &end);
      understood = !t.empty() && !(end && *end) && s >= 0 && s <= 3600;
      if (understood) c.seconds = s;
      break;
    }
  }
  if (!understood) {
    result.error = spec->arguments == Arguments::None ? "\"" + word + "\" takes nothing after it." : spec->missing;
    return result;
  }
  result.command = c;
  return result;
}

std::string helpText() {
  std::string text =
      "Commands (X is an element's number, its outlet name, the action it sends such as\n"
      "\"login:\", its visible text or a field's placeholder; quote names that hold spaces):\n";
  size_t width = 0;
  for (const auto& spec : commandTable())
    for (const auto& u : spec.usage) width = std::max(width, std::string(u.syntax).size());
  for (const auto& spec : commandTable()) {
    for (const auto& u : spec.usage) {
      std::string syntax = u.syntax;
      text += "  " + syntax + std::string(width + 2 - syntax.size(), ' ') + u.text + "\n";
    }
  }
  return text;
}

}  // namespace app
