/*
 * Parses one terminal line into a Command. The line's comment is stripped, its first word is split
 * off and looked up in the command table, and the rest is read according to that row's Arguments
 * kind. Errors come back as text in ParseResult, never as exceptions. helpText formats every usage
 * line of the same table into aligned columns. LineTally counts the lines read and records which
 * line numbers failed, for the summary.
 */
#include "app/Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace app {

namespace {

// The unsigned char cast keeps bytes above 127, such as UTF-8, from reaching isspace as negative
// values.
std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Splits off the first word (or a quoted text) of `s`; the rest is left in `rest`, trimmed.
std::string firstWord(const std::string& s, std::string& rest) {
  std::string t = trim(s);
  // A quoted first word needs a closing quote. For '"ab cd" x' the word is 'ab cd' and the rest is
  // 'x'. Without a closing quote it falls to plain splitting, so '"ab' keeps its quote.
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
  // Quotes are dropped only when both ends carry one, so '"a' stays as it is.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

// The line without its comment: a "#" that starts the line, or one outside quotes between blank
// space and blank space (or the line's end), starts a comment that runs to the end of the line.
// A tag's name ("#7") is no comment.
std::string withoutComment(const std::string& line) {
  const auto blank = [&](size_t i) { return std::isspace(static_cast<unsigned char>(line[i])) != 0; };
  const std::string t = trim(line);
  // The check is made on the trimmed text, so a line of blanks followed by "#" is a comment as a
  // whole.
  if (!t.empty() && t[0] == '#') return "";
  bool quoted = false;
  for (size_t i = 1; i < line.size(); ++i) {
    // Quotes toggle the state, so a " # " inside a quoted name is kept. For 'tap x # note' the
    // result is 'tap x ', while 'tap #7' is kept whole because "7" follows the "#".
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '#' && !quoted && blank(i - 1) && (i + 1 == line.size() || blank(i + 1)))
      return line.substr(0, i);
  }
  return line;
}

// Seconds written as decimal digits with an optional fraction ("2", "0.5"); nothing else.
std::optional<double> decimalSeconds(const std::string& t) {
  // "2" gives 2, "0.5" gives 0.5, and ".5" and "5." are accepted. ".", "1.2.3", "-1" and "1e3" are
  // refused.
  size_t digits = 0, points = 0;
  for (char ch : t) {
    if (ch >= '0' && ch <= '9') ++digits;
    else if (ch == '.') ++points;
    else return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  return std::strtod(t.c_str(), nullptr);
}

}  // namespace

ParseResult parseCommand(const std::string& line) {
  ParseResult result;
  std::string rest;
  std::string word = firstWord(withoutComment(line), rest);
  // A blank or comment-only line returns with neither a command nor an error.
  if (word.empty()) return result;

  const auto& table = commandTable();
  // The word must match a table row exactly, case included.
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
      // For 'type "User name" hello world' the target is 'User name' and the text is 'hello
      // world'. An empty text is allowed.
      c.target = firstWord(rest, text);
      c.text = wholeName(text);
      understood = !c.target.empty();
      break;
    }
    case Arguments::SwipeTarget: {
      c.target = trim(rest);
      // A row number must be digits only, such as "3". "-1" and "2a" are not understood.
      const bool number = !c.target.empty() &&
                          std::all_of(c.target.begin(), c.target.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
      understood = c.target == "left" || c.target == "right" || number;
      break;
    }
    case Arguments::Seconds: {
      const std::optional<double> s = decimalSeconds(trim(rest));
      understood = s.has_value();
      // Over the limit, the command gets its own message ahead of the generic one. "4000" is
      // refused this way, while exactly 3600 is accepted.
      if (s && *s > kMostSeconds) {
        result.error = "\"" + word + "\" waits at most " + std::to_string(static_cast<int>(kMostSeconds)) +
                       " seconds (an hour); " + trim(rest) + " is more.";
        return result;
      }
      if (understood) c.seconds = *s;
      break;
    }
  }
  if (!understood) {
    // The None kind gets a generated message. Every other kind uses the row's missing line, which
    // defaults to an empty text.
    result.error = spec->arguments == Arguments::None ? "\"" + word + "\" takes nothing after it." : spec->missing;
    return result;
  }
  result.command = c;
  return result;
}

std::string helpText() {
  std::string text =
      "Commands (X is an element's number, its outlet name, the action it sends such as\n"
      "\"login:\", its whole visible text or a field's whole placeholder; quote names that hold\n"
      "spaces; \"#\" at the start of a line, or \" # \" after a command, starts a comment):\n";
  // Every syntax is padded to the longest one plus two spaces so the descriptions line up. With
  // syntaxes of 3 and 10 characters, the first gets 9 spaces and the second 2.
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

std::string LineTally::next(std::string line) {
  ++lines_;
  // The byte-order mark is removed only from the first line. rfind at position 0 tests for a
  // prefix.
  if (lines_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  return line;
}

void LineTally::failed() {
  // A line that reports several failures is still recorded once.
  if (failed_.empty() || failed_.back() != lines_) failed_.push_back(lines_);
}

std::string LineTally::summary() const {
  std::string text = std::to_string(failed_.size()) + " of " + std::to_string(lines_) +
                     (lines_ == 1 ? " line" : " lines") + " failed: line" + (failed_.size() == 1 ? " " : "s ");
  for (size_t i = 0; i < failed_.size(); ++i) {
    if (i > 0) text += i + 1 == failed_.size() ? " and " : ", ";
    text += std::to_string(failed_[i]);
  }
  return text + ".";
}

}  // namespace app
