#pragma once
// The real shopclient on a pseudo-terminal, as a person runs it (tests that run the program).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace apptest {

using Clock = std::chrono::steady_clock;

// Waits for the started program (bounded waits only); kills it if it outlives the test.
class PtyClient {
 public:
  // `environment`: "NAME=value" settings the program gets on top of this process's. The program
  // runs on an 80x24 xterm and reads no line-editor settings file of the person running the tests.
  // With `input` (a pipe's reading end) it reads that instead of the terminal.
  explicit PtyClient(const std::string& dataDir, const std::string& backend = {},
                     const std::vector<std::string>& environment = {}, int input = -1) {
    std::vector<const char*> args = {SHOP_CLIENT, "--data-dir", dataDir.c_str()};
    if (!backend.empty()) {
      args.push_back("--backend");
      args.push_back(backend.c_str());
    }
    args.push_back(nullptr);
    std::vector<const char*> env;
    auto overridden = [&](std::string_view current) {
      for (const std::string& setting : environment)
        if (current.starts_with(setting.substr(0, setting.find('=') + 1))) return true;
      return false;
    };
    for (char** e = environ; *e; ++e) {
      std::string_view current = *e;
      if (!overridden(current) && !current.starts_with("TERM=") && !current.starts_with("EDITRC=")) env.push_back(*e);
    }
    env.push_back("TERM=xterm");
    for (const std::string& setting : environment) env.push_back(setting.c_str());
    env.push_back(nullptr);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (input >= 0 && dup2(input, STDIN_FILENO) < 0) _exit(127);
      execve(SHOP_CLIENT, const_cast<char* const*>(args.data()), const_cast<char* const*>(env.data()));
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

  // Writes the keys, reading what the program prints meanwhile so that a long line cannot stall
  // on a full terminal.
  void type(const std::string& keys) {
    since_.clear();
    auto deadline = Clock::now() + std::chrono::seconds(30);
    for (size_t done = 0; done < keys.size();) {
      ASSERT_LT(Clock::now(), deadline) << "typing stalled after " << done << " bytes";
      pollfd p{master_, POLLIN | POLLOUT, 0};
      ASSERT_GE(poll(&p, 1, 100), 0);
      if (p.revents & POLLIN) readUntil(Clock::now() + std::chrono::milliseconds(1));
      if (p.revents & POLLOUT) {
        ssize_t put = write(master_, keys.data() + done, std::min<size_t>(keys.size() - done, 512));
        ASSERT_GT(put, 0);
        done += static_cast<size_t>(put);
      }
    }
  }
  // Reads until `done` holds for the output since the last keys; false at the deadline.
  bool waitUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (!done(since_)) {
      if (!readUntil(deadline)) return false;
    }
    return true;
  }
  const std::string& since() const { return since_; }
  // Reads until the output since the last keys ends with the prompt; false at the deadline or
  // when the program has gone.
  bool waitForPrompt(std::chrono::milliseconds limit) {
    return waitUntil([](const std::string& since) { return since.ends_with("> "); }, limit);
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

}  // namespace apptest
