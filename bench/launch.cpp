// The terminal app as a person meets it, measured on the real program against the demo back end:
//   launch    process start to the first screen printed: a fresh data folder (the guide page;
//             the user-defaults store is created then), a kept one (the login page) and one
//             signed in (the home page after its calls); target: median at most 50 ms.
//   commands  a script of ten commands that start no request on the login screen, from the
//             first screen to the end of the script; target: under 0.5 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kRule = "────────";

struct Run {
  double firstScreen = -1;  // seconds from start to the end of the first screen
  double exited = -1;       // seconds from start to the process's end
  std::string output;
};

// Runs shopclient with the script and data folder, reading what it prints as it comes.
Run runClient(const std::string& script, const std::string& dataDir) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string client = SHOPCLIENT;
  std::vector<std::string> args = {client, "--script", script, "--data-dir", dataDir, "--screen", "375x667"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  Run run;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, client.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char buf[65536];
  for (;;) {
    ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;
    run.output.append(buf, static_cast<size_t>(n));
    if (run.firstScreen < 0) {
      size_t screen = run.output.find("Screen: ");
      if (screen != std::string::npos && run.output.find(kRule, screen) != std::string::npos)
        run.firstScreen = std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exited = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.output.find("\n! ") != std::string::npos) {
    std::fprintf(stderr, "shopclient failed:\n%s\n", run.output.c_str());
    std::abort();
  }
  return run;
}

std::string writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

fs::path workDir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("shopclient-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::map<std::string, std::vector<double>>& samples() {
  static std::map<std::string, std::vector<double>> all;
  return all;
}

// A data folder that opens on the login screen (the guide pages were seen once).
std::string loginDataDir() {
  static std::string dir = [] {
    std::string d = (workDir() / "login").string();
    runClient(writeFile(workDir() / "past-guide.script", "swipe left\nswipe left\n"), d);
    return d;
  }();
  return dir;
}

// A data folder with the demo account signed in.
std::string signedInDataDir() {
  static std::string dir = [] {
    std::string d = (workDir() / "signed-in").string();
    runClient(writeFile(workDir() / "sign-in.script",
                        "swipe left\nswipe left\ntype userNameTextField 13800138000\n"
                        "type passwordTextField demo123456\ntap sendMessageBtn\n"
                        "type messageCodeTextField 1234\ntap login:\n"),
              d);
    return d;
  }();
  return dir;
}

void BM_LaunchFresh(benchmark::State& state) {
  const std::string empty = writeFile(workDir() / "empty.script", "");
  int i = 0;
  for (auto _ : state) {
    const fs::path dir = workDir() / ("fresh-" + std::to_string(i++));
    Run run = runClient(empty, dir.string());
    fs::remove_all(dir);
    state.SetIterationTime(run.firstScreen);
    samples()["launch, fresh data folder (guide page)"].push_back(run.firstScreen);
  }
}

void BM_LaunchToLogin(benchmark::State& state) {
  const std::string empty = writeFile(workDir() / "empty.script", "");
  const std::string dir = loginDataDir();
  for (auto _ : state) {
    Run run = runClient(empty, dir);
    if (run.output.find("Screen: LoginVC") == std::string::npos) std::abort();
    state.SetIterationTime(run.firstScreen);
    samples()["launch, data folder kept (login page)"].push_back(run.firstScreen);
  }
}

void BM_LaunchSignedIn(benchmark::State& state) {
  const std::string empty = writeFile(workDir() / "empty.script", "");
  const std::string dir = signedInDataDir();
  for (auto _ : state) {
    Run run = runClient(empty, dir);
    if (run.output.find("Screen: HomePageVC") == std::string::npos) std::abort();
    state.SetIterationTime(run.firstScreen);
    samples()["launch, signed in (home page after its calls)"].push_back(run.firstScreen);
  }
}

void BM_TenCommands(benchmark::State& state) {
  const std::string script = writeFile(workDir() / "ten.script",
                                       "type userNameTextField 13800138000\n"
                                       "type passwordTextField demo123456\n"
                                       "type messageCodeTextField 1234\n"
                                       "outline\n"
                                       "tap userNameTextField\n"
                                       "type userNameTextField 13900139000\n"
                                       "tap passwordTextField\n"
                                       "type passwordTextField another1\n"
                                       "outline\n"
                                       "wait 0\n");
  const std::string dir = loginDataDir();
  for (auto _ : state) {
    Run run = runClient(script, dir);
    if (run.output.find("Screen: LoginVC") == std::string::npos) std::abort();
    const double commands = run.exited - run.firstScreen;
    state.SetIterationTime(commands);
    samples()["ten commands without requests (first screen to exit)"].push_back(commands);
  }
}

BENCHMARK(BM_LaunchFresh)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToLogin)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchSignedIn)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenCommands)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [name, values] : samples()) {
    if (values.empty()) continue;
    std::printf("%s: median %.1f ms, min %.1f ms, max %.1f ms (%zu runs)\n", name.c_str(), median(values) * 1000,
                *std::min_element(values.begin(), values.end()) * 1000,
                *std::max_element(values.begin(), values.end()) * 1000, values.size());
  }
  std::printf("targets: launch at most 50 ms (median); ten commands under 500 ms\n");
  std::error_code ignored;
  fs::remove_all(workDir(), ignored);
  return 0;
}
