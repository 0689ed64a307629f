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

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the started program (bounded waits only); kills it if it outlives the test.
class PtyClient {
 public:
  explicit PtyClient(const std::string& dataDir, const std::string& backend = {}) {
    std::vector<const char*> args = {SHOP_CLIENT, "--data-dir", dataDir.c_str()};
    if (!backend.empty()) {
      args.push_back("--backend");
      args.push_back(backend.c_str());
    }
    args.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execv(SHOP_CLIENT, const_cast<char* const*>(args.data()));
      _exit(127);
    }
  }
  ~PtyClient() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0; }
  int master() const { return master_; }

  void type(const std::string& keys) {
    since_.clear();
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads until the output since the last keys ends with the prompt; false at the deadline or
  // when the program has gone.
  bool waitForPrompt(std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (!(since_.size() >= 2 && since_.ends_with("> "))) {
      if (!readUntil(deadline)) return false;
    }
    return true;
  }
  // Reads until the program closes the terminal, then reaps it; false at the deadline.
  bool waitForExit(std::chrono::milliseconds limit, int& status) {
    auto deadline = Clock::now() + limit;
    while (readUntil(deadline)) {
    }
    if (Clock::now() >= deadline) return false;
    while (Clock::now() < deadline) {
      pid_t got = waitpid(pid_, &status, WNOHANG);
      if (got == pid_) return reaped_ = true;
      pollfd none{};
      poll(&none, 0, 5);
    }
    return false;
  }
  const std::string& output() const { return all_; }

 private:
  // One read; false when the program closed the terminal or the deadline passed.
  bool readUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    since_.append(buffer, static_cast<size_t>(got));
    all_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string since_;
  std::string all_;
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
