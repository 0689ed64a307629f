// The real shopclient on a pseudo-terminal, as a person runs it: quit, end of input (Ctrl-D)
// and Ctrl-C each end it at once, also while a command still waits for a back end that does not
// answer, and the terminal is left as it was found.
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
#include <string>
#include <vector>

#include "tests/app/PtyClient.h"

namespace {

using apptest::PtyClient;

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
      ASSERT_TRUE(client.waitForExit(2s, status)) << "still running after " << c.name << "\n" << client.output();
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

}  // namespace
