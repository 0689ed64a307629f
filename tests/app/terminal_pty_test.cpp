// The real shopclient on a pseudo-terminal, as a person runs it: quit, end of input (Ctrl-D)
// and Ctrl-C each end it at once, also while a command still waits for a back end that does not
// answer, and the terminal is left as it was found; lines pasted at once all run in order; the
// line being typed is edited in place (arrow keys, history, no length limit) and stays whole
// under output that arrives meanwhile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/PtyClient.h"

namespace {

using apptest::PtyClient;

// The text a person sees of the output: cursor and erase sequences and carriage returns left out.
std::string visible(const std::string& output) {
  std::string text;
  for (size_t i = 0; i < output.size(); ++i) {
    char c = output[i];
    if (c == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && !(output[i] >= '@' && output[i] <= '~')) ++i;
      continue;
    }
    if (c == '\r' || c == '\a') continue;
    text += c;
  }
  return text;
}

// What a terminal shows of the output, one string a row, as tmux and most terminals do: an
// xterm's cursor moves, erasing and wrapping, and on a resize each wrapped line is wrapped anew
// at the new width, the cursor keeping its place in it. Rows never scroll away; a character is
// one column.
class TerminalScreen {
 public:
  explicit TerminalScreen(size_t width) : width_(width) {}

  void feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
        if (end == bytes.size()) return;
        control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end;
      } else if (c == '\x1b') {
        ++i;  // a two-byte escape (keypad modes)
      } else if (c == '\r') {
        move(row_, 0);
      } else if (c == '\n') {
        move(row_ + 1, col_);
      } else if (c == '\b') {
        move(row_, col_ > 0 ? col_ - 1 : 0);
      } else if (static_cast<unsigned char>(c) >= 0x20 && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        size_t length = 1;
        while (i + length < bytes.size() && (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80) ++length;
        put(std::string(bytes.substr(i, length)));
        i += length - 1;
      }
    }
  }

  // The terminal's new width: every line wrapped anew.
  void resize(size_t width) {
    std::vector<Row> rows;
    size_t row = 0, col = 0;
    for (size_t first = 0; first < rows_.size();) {
      size_t last = first;
      while (last + 1 < rows_.size() && rows_[last + 1].continues) ++last;
      std::vector<std::string> line;
      std::optional<size_t> cursor;
      for (size_t r = first; r <= last; ++r) {
        if (r == row_) cursor = line.size() + col_ + (wrapNext_ ? 1 : 0);
        std::vector<std::string> cells = rows_[r].cells;
        if (r < last) cells.resize(width_, " ");
        line.insert(line.end(), cells.begin(), cells.end());
      }
      const size_t start = rows.size();
      for (size_t at = 0; at == 0 || at < line.size(); at += width) {
        Row next;
        next.continues = at > 0;
        next.cells.assign(line.begin() + static_cast<long>(at),
                          line.begin() + static_cast<long>(std::min(line.size(), at + width)));
        rows.push_back(std::move(next));
      }
      if (cursor) {
        row = start + *cursor / width;
        col = *cursor % width;
        while (rows.size() <= row) rows.push_back({{}, true});
      }
      first = last + 1;
    }
    rows_ = std::move(rows);
    width_ = width;
    row_ = row;
    col_ = col;
    wrapNext_ = false;
  }

  // The rows, blanks at their ends left out.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const Row& row : rows_) {
      std::string text;
      for (const std::string& cell : row.cells) text += cell;
      out.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return out;
  }

 private:
  struct Row {
    std::vector<std::string> cells;
    bool continues = false;  // the row above wrapped into it
  };

  void move(size_t row, size_t col) {
    row_ = row;
    col_ = std::min(col, width_ - 1);
    wrapNext_ = false;
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
  }
  std::vector<std::string>& cells() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    return rows_[row_].cells;
  }
  void put(std::string cell) {
    if (wrapNext_) {
      move(row_ + 1, 0);
      rows_[row_].continues = true;
    }
    if (cells().size() <= col_) cells().resize(col_ + 1, " ");
    cells()[col_] = std::move(cell);
    if (col_ + 1 < width_) ++col_;
    else wrapNext_ = true;
  }
  void control(std::string_view parameters, char final) {
    const size_t n = parameters.empty() || parameters[0] == '?' ? 1 : std::stoul(std::string(parameters));
    std::vector<std::string>& here = cells();
    switch (final) {
      case 'A': move(row_ >= n ? row_ - n : 0, col_); break;
      case 'B': move(row_ + n, col_); break;
      case 'C': move(row_, col_ + n); break;
      case 'D': move(row_, col_ >= n ? col_ - n : 0); break;
      case 'G': move(row_, n - 1); break;
      case 'K':
        if (here.size() > col_) here.resize(col_);
        break;
      case 'J':
        if (here.size() > col_) here.resize(col_);
        rows_.resize(row_ + 1);
        break;
      case 'P':
        if (here.size() > col_)
          here.erase(here.begin() + static_cast<long>(col_),
                     here.begin() + static_cast<long>(std::min(here.size(), col_ + n)));
        break;
      case '@':
        if (here.size() > col_) {
          here.insert(here.begin() + static_cast<long>(col_), n, " ");
          if (here.size() > width_) here.resize(width_);
        }
        break;
      default: break;  // modes and colours
    }
  }

  size_t width_;
  std::vector<Row> rows_ = std::vector<Row>(1);
  size_t row_ = 0, col_ = 0;
  bool wrapNext_ = false;  // a character was put in the last column: the next one wraps
};

// A loopback port that takes connections and never answers.
class SilentBackEnd {
 public:
  SilentBackEnd() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/index.php";
  }
  ~SilentBackEnd() {
    if (fd_ >= 0) close(fd_);
  }
  const std::string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::string url_;
};

TEST(TerminalOnPty, QuitAndEndOfInputEndTheProgramWhileACallIsHeld) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"quit", "quit\n"},
      {"end of input (Ctrl-D)", "\x04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SilentBackEnd silent;
    ASSERT_FALSE(silent.url().empty());
    std::filesystem::path dir = std::filesystem::path(SHOP_BINARY_DIR) / "pty_held_test_data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
      PtyClient client(dir.string(), silent.url());
      ASSERT_TRUE(client.started());
      ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
      for (const char* command : {"swipe left\n", "swipe left\n", "type userNameTextField 13800138000\n"}) {
        client.type(command);
        ASSERT_TRUE(client.waitForPrompt(30s)) << command << client.output();
      }
      // The SMS request goes to the silent back end: the screen waits for its answer.
      client.type("tap sendMessageBtn\n");
      ASSERT_FALSE(client.waitForPrompt(300ms)) << client.output();
      client.type(c.keys);
      int status = 0;
      ASSERT_TRUE(client.waitForExit(1s, status)) << "still running after " << c.name << "\n" << client.output();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(TerminalOnPty, QuitEndOfInputAndCtrlCEndTheProgramAtOnce) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    const char* keys;
    int exitCode;  // -1: ended by SIGINT
  };
  const Case cases[] = {
      {"quit", "quit\n", 0},
      {"end of input (Ctrl-D)", "\x04", 0},
      {"Ctrl-C", "\x03", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path dir = std::filesystem::path(SHOP_BINARY_DIR) / "pty_test_data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
      PtyClient client(dir.string());
      ASSERT_TRUE(client.started());
      termios before{};
      ASSERT_EQ(tcgetattr(client.master(), &before), 0);
      // Start-up may be slow (sanitizers); the ending must not be.
      ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
      for (const char* command : {"outline\n", "help\n", "swipe left\n"}) {
        client.type(command);
        ASSERT_TRUE(client.waitForPrompt(30s)) << command << client.output();
      }
      client.type(c.keys);
      int status = 0;
      ASSERT_TRUE(client.waitForExit(1s, status)) << "still running after " << c.name << "\n" << client.output();
      if (c.exitCode < 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
      } else {
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << client.output();
      }
      // The shell's prompt starts on a line of its own.
      EXPECT_TRUE(visible(client.output()).ends_with("\n")) << client.output();
      termios after{};
      if (tcgetattr(client.master(), &after) == 0) {
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
      }
    }
    std::filesystem::remove_all(dir);
  }
}

// Signs in to the demo back end from the guide pages, as the README's walk does.
void signIn(PtyClient& client) {
  using namespace std::chrono_literals;
  for (const char* command :
       {"swipe left\r", "swipe left\r", "type userNameTextField 13800138000\r", "type passwordTextField demo123456\r",
        "tap sendMessageBtn\r", "type messageCodeTextField 1234\r", "tap login:\r"}) {
    client.type(command);
    ASSERT_TRUE(client.waitForPrompt(30s)) << command << client.output();
    ASSERT_EQ(client.since().find("\n! "), std::string::npos) << command << client.since();
  }
}

TEST(TerminalOnPty, LinesPastedAtOnceAllRunInOrderThenQuitEnds) {
  using namespace std::chrono_literals;
  std::filesystem::path dir = std::filesystem::path(SHOP_BINARY_DIR) / "pty_paste_test_data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    PtyClient client(dir.string());
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
    // The first line keeps the app busy while the others, quit among them, are already typed.
    client.type("outline\nnosuchword1\nswipe left\nnosuchword2\nquit\n");
    int status = 0;
    ASSERT_TRUE(client.waitForExit(60s, status)) << client.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = visible(client.output());
    size_t first = text.find("Unknown command \"nosuchword1\"");
    size_t second = text.find("Unknown command \"nosuchword2\"");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    // The swipe between them ran and printed its screen.
    EXPECT_NE(text.find("> swipe left\n", first), std::string::npos) << text;
    EXPECT_NE(text.find("Screen: ", text.find("> swipe left\n", first)), std::string::npos) << text;
  }
  std::filesystem::remove_all(dir);
}

TEST(TerminalOnPty, TheTypedLineIsEditedInPlaceAndKeptWhole) {
  using namespace std::chrono_literals;
  std::filesystem::path dir = std::filesystem::path(SHOP_BINARY_DIR) / "pty_editor_test_data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // A line editor's settings file in HOME is not read, and nothing is written there.
    std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home);
    { std::ofstream(home / ".editrc") << "bind ^A ed-move-to-end\nbind ^[[A ed-clear-screen\n"; }
    PtyClient client(dir.string(), {}, {"HOME=" + home.string()});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
    signIn(client);

    struct Case {
      const char* name;
      std::string keys;
      const char* runs;  // the line as it runs
    };
    const Case cases[] = {
        {"Left, Left, Right, Right", "tab 2\x1b[D\x1b[D\x1b[C\x1b[C\r", "tab 2"},
        {"Left, Left, a character in the middle", "tb 1\x1b[D\x1b[D\x1b[Da\r", "tab 1"},
        {"Home and End", "ab 2\x1b[Ht\x1b[F\r", "tab 2"},
        {"Ctrl-A and Ctrl-E", "ab 1\x01t\x05\r", "tab 1"},
        {"Backspace and Delete", "tabb 1\x1b[D\x1b[D\x7f\x1b[H\x1b[3~t\r", "tab 1"},
        {"Up, Enter: the last line again", "\x1b[A\r", "tab 1"},
        {"Up, Up, Enter: the one before", "\x1b[A\x1b[A\r", "tab 2"},
    };
    // The keys move the cursor over the prompt too: the screen comes before the next prompt.
    auto screenThenPrompt = [](const std::string& since) {
      std::string text = visible(since);
      return text.find("Screen: ") != std::string::npos && text.ends_with("> ");
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      client.type(c.keys);
      ASSERT_TRUE(client.waitUntil(screenThenPrompt, 30s)) << visible(client.since());
      const std::string text = visible(client.since());
      EXPECT_NE(text.find(std::string("> ") + c.runs + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("Screen: "), std::string::npos) << text;
      EXPECT_EQ(text.find("\n! "), std::string::npos) << text;
    }

    // A line far longer than the terminal's own line limit arrives whole.
    client.type(std::string(10000, 'x') + "\r");
    ASSERT_TRUE(client.waitForPrompt(30s)) << client.since().size();
    EXPECT_NE(client.since().find("Unknown command \"" + std::string(10000, 'x') + "\""), std::string::npos);

    // A screen printed while a line is half typed: the line is drawn again under it, after the
    // prompt, and typing on completes it.
    client.type("wait 2\r");
    client.type("hel");
    auto redrawn = [](const std::string& since) {
      std::string text = visible(since);
      return text.find("Screen: ") != std::string::npos && text.ends_with("> hel");
    };
    EXPECT_TRUE(client.waitUntil(redrawn, 30s)) << visible(client.since());
    client.type("p\r");
    ASSERT_TRUE(client.waitForPrompt(30s)) << client.output();
    EXPECT_NE(visible(client.since()).find("> help\n"), std::string::npos) << visible(client.since());
    EXPECT_NE(visible(client.since()).find("this list"), std::string::npos) << visible(client.since());

    client.type("quit\r");
    int status = 0;
    ASSERT_TRUE(client.waitForExit(5s, status)) << client.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> inHome;
    for (const auto& entry : std::filesystem::directory_iterator(home)) inHome.push_back(entry.path().filename());
    EXPECT_EQ(inHome, std::vector<std::string>{".editrc"});
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

using apptest::PtyClient;

// A fresh data folder under the build tree for one test, removed again at its end.
class DataFolder {
 public:
  explicit DataFolder(const char* name) : path_(std::filesystem::path(SHOP_BINARY_DIR) / name) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~DataFolder() { std::filesystem::remove_all(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A TAB typed or pasted at the prompt is a blank, as in a script: the line runs, no bell rings.
TEST(TerminalOnPty, ATabAtThePromptIsABlank) {
  using namespace std::chrono_literals;
  DataFolder dir("pty_tab_test_data");
  PtyClient client(dir.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
  client.type("swipe\tleft\rswipe\t \tright\r");
  auto bothRan = [](const std::string& since) {
    std::string text = visible(since);
    size_t second = text.find("> swipe   right\n");
    return second != std::string::npos && text.find("Screen: ", second) != std::string::npos && text.ends_with("> ");
  };
  ASSERT_TRUE(client.waitUntil(bothRan, 30s)) << visible(client.since());
  const std::string text = visible(client.since());
  const size_t first = text.find("> swipe left\n");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("page=2/2", first), std::string::npos) << text;
  EXPECT_NE(text.find("page=1/2", text.find("> swipe   right\n")), std::string::npos) << text;
  EXPECT_EQ(text.find("\n! "), std::string::npos) << text;
  EXPECT_EQ(client.since().find('\a'), std::string::npos) << client.since();
}

// A line half typed over several rows stays one whole line, drawn once, when the terminal
// grows narrower or wider (and wraps it anew), and editing goes on in it.
TEST(TerminalOnPty, AResizeRedrawsTheHalfTypedLineOnce) {
  using namespace std::chrono_literals;
  DataFolder dir("pty_resize_test_data");
  PtyClient client(dir.path());
  ASSERT_TRUE(client.started());
  ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();

  TerminalScreen screen(80);
  size_t fed = 0;
  auto catchUp = [&] {
    screen.feed(std::string_view(client.output()).substr(fed));
    fed = client.output().size();
  };
  const std::string start = "> ";
  // The line as the screen shows it from its last first row, and how many first rows it shows.
  auto shown = [&](size_t& firstRows) {
    catchUp();
    const std::vector<std::string> rows = screen.rows();
    firstRows = 0;
    std::string line;
    for (const std::string& row : rows) {
      if (row.starts_with(start)) {
        ++firstRows;
        line.clear();
      }
      if (firstRows > 0) line += row;
    }
    return line;
  };
  std::string typed = "type field ";
  for (int i = 0; i < 11; ++i) typed += "abcdefghij";
  client.type(typed);
  size_t firstRows = 0;
  ASSERT_TRUE(client.waitUntil([&](const std::string&) { return shown(firstRows) == "> " + typed; }, 30s))
      << shown(firstRows);

  struct Case {
    unsigned short width;
    const char* keys;  // typed after the resize
    std::string line;  // the line after them
  };
  const Case cases[] = {
      {50, "\x1b[DY", "> " + typed.substr(0, typed.size() - 1) + "Yj"},
      {100, "\x1b[DZ", "> " + typed.substr(0, typed.size() - 1) + "ZYj"},
      {30, "\x1b[H\x1b[3~\x1b[3~\x1b[3~\x1b[3~\x1b[3~", "> field " + typed.substr(11, typed.size() - 12) + "ZYj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    catchUp();
    screen.resize(c.width);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = c.width;
    ASSERT_EQ(ioctl(client.master(), TIOCSWINSZ, &size), 0);
    client.type(c.keys);
    EXPECT_TRUE(client.waitUntil([&](const std::string&) { return shown(firstRows) == c.line; }, 30s))
        << shown(firstRows);
    EXPECT_EQ(firstRows, 1u) << ::testing::PrintToString(screen.rows());
  }
  client.type("\x05\r");
  ASSERT_TRUE(client.waitForPrompt(30s)) << client.output();
  EXPECT_NE(visible(client.since()).find(cases[2].line + "\n"), std::string::npos) << visible(client.since());
}

// Lines piped in while the output goes to a terminal: each follows the prompt as it runs, so
// no prompt stands empty before a screen or a message.
TEST(TerminalOnPty, PipedLinesFollowTheirPrompts) {
  using namespace std::chrono_literals;
  DataFolder dir("pty_piped_test_data");
  int lines[2];
  ASSERT_EQ(pipe2(lines, O_CLOEXEC), 0);
  const std::string input = "outline\n\nnosuchword\nswipe left\n";
  ASSERT_EQ(write(lines[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(lines[1]);
  PtyClient client(dir.path(), {}, {}, lines[0]);
  close(lines[0]);
  ASSERT_TRUE(client.started());
  int status = 0;
  ASSERT_TRUE(client.waitForExit(60s, status)) << client.output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::vector<std::string> prompts;
  std::istringstream text(visible(client.output()));
  for (std::string line; std::getline(text, line);)
    if (line.starts_with(">")) prompts.push_back(line);
  const std::vector<std::string> expected = {"> outline", "> ", "> nosuchword", "> swipe left", "> "};
  EXPECT_EQ(prompts, expected) << visible(client.output());
}

}  // namespace
