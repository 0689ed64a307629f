// The real shopclient on a pseudo-terminal, as a person runs it: quit, end of input (Ctrl-D)
// and Ctrl-C each end it at once, also while a command still waits for a back end that does not
// answer, and the terminal is left as it was found; lines pasted at once all run in order; the
// line being typed is edited in place (arrow keys, history, no length limit) and stays whole
// under output that arrives meanwhile.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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
