// The real program on the signed-in home page while its pictures decode, every one an 8000x8000
// JPEG (baseline, then progressive), its commands typed into a pipe as a person types them:
//   answer  "outline" typed 0.5 s after the home page appears: until the program takes the line
//           (its echo) and until the screen is printed; target: taken within 100 ms.
//   quit    "quit" typed 1 s after the home page appears: until the program has ended;
//           target: within 5 s.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/DataFolder.h"
#include "bench/Pictures.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "testing/FakeBackend.h"
#include "testing/ScreenSteps.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kRule = "────────";

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The program on pipes: what it prints is read as it comes.
class Client {
 public:
  Client(const std::string& dataDir, const std::string& backend, const std::string& webHost) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string client = SHOPCLIENT, host = "SHOP_WEB_HOST=" + webHost;
    std::vector<std::string> args = {client, "--data-dir", dataDir, "--backend", backend, "--screen", "375x667"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(host.data());
    env.push_back(nullptr);
    if (posix_spawn(&pid_, client.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Client() {
    if (input_ >= 0) close(input_);
    close(output_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void type(const std::string& line) {
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
  }
  // Reads until `found` holds of what was printed from `from` on; false at the deadline.
  bool readUntil(size_t from, const std::function<bool(const std::string&, size_t)>& found, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!found(text_, from)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{output_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(output_, buf, sizeof buf);
      if (n <= 0) return found(text_, from);
      text_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // A whole screen printed from `from` on.
  static bool screenAfter(const std::string& text, size_t from) {
    const size_t screen = text.find("Screen: ", from);
    return screen != std::string::npos && text.find(kRule, screen) != std::string::npos;
  }
  const std::string& text() const { return text_; }
  // Waits up to `seconds` for the end; false when it still runs.
  bool ended(double seconds, int& status) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) return ended_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  pid_t pid_ = 0;
  int input_ = -1, output_ = -1;
  bool ended_ = false;
  std::string text_;
};

bool scenario(const std::string& picture, const char* kind, const fs::path& signedIn, const fs::path& work) {
  shoptest::FakeBackend backend;
  auto demo = demo::installDemo(backend);
  const std::string bytes = [&] {
    std::ifstream in(picture, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  backend.onGet(demo::kCataloguePicturePath, [bytes](const demo::Server::Request&) {
    return demo::Server::Response::raw(200, bytes, "image/jpeg");
  });
  const fs::path dir = work / kind;
  fs::remove_all(dir);
  fs::copy(signedIn, dir, fs::copy_options::recursive);
  Client client(dir.string(), backend.baseUrl(), backend.host());
  if (!client.readUntil(0, Client::screenAfter, 60)) return false;
  const auto home = Clock::now();

  std::this_thread::sleep_until(home + std::chrono::milliseconds(500));
  size_t from = client.text().size();
  const auto typed = Clock::now();
  client.type("outline\n");
  double taken = -1;
  if (client.readUntil(
          from, [](const std::string& t, size_t f) { return t.find("outline\n", f) != std::string::npos; }, 10))
    taken = since(typed);
  const bool shown = client.readUntil(from, Client::screenAfter, 10);
  const double screen = since(typed);

  std::this_thread::sleep_until(home + std::chrono::seconds(1));
  const auto quit = Clock::now();
  client.type("quit\n");
  int status = 0;
  const bool ended = client.ended(60, status);
  std::printf("%s: outline taken after %.0f ms, its screen after %.0f ms; quit ended the program after %.2f s\n", kind,
              taken * 1000, shown ? screen * 1000 : -1.0, ended ? since(quit) : -1.0);
  return shown && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  const fs::path work = fs::temp_directory_path() / ("quit_while_decoding_" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string baseline = (work / "baseline.jpg").string(), progressive = (work / "progressive.jpg").string();
  bool ok = bench::writePicture(baseline, 8000) && bench::writeProgressive(progressive, 8000);
  // A data folder holding the demo account's sign-in: the program opens on the home page.
  const fs::path signedIn = work / "signed_in";
  ok = ok && app::prepareDataFolder(signedIn.string(), std::cerr).empty();
  if (ok) {
    shoptest::markStartedBefore();
    shoptest::storeDemoSignIn();
  }
  ok = ok && scenario(baseline, "baseline JPEG", signedIn, work) &&
       scenario(progressive, "progressive JPEG", signedIn, work);
  fs::remove_all(work);
  if (!ok) std::fprintf(stderr, "a scenario failed\n");
  return ok ? 0 : 1;
}
