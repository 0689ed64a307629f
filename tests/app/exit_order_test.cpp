// The real shopclient quits while work is still under way: picture fetches, a web page loading, a
// call waiting for its answer, a page left while it loads. Each run ends at once with status 0:
// nothing runs on what the exit has already torn down (under the sanitizers such a use is a
// report, or a hang). The answers the app waits for come as it exits, where such a fault shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <stb_image_write.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "app/DataFolder.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "testing/FakeBackend.h"
#include "testing/ScreenSteps.h"
#include "tests/app/PtyClient.h"

namespace demo {
void installCatalogueHome(DemoBackend& demo);
}

namespace {

using namespace std::chrono_literals;
using apptest::PtyClient;
using shoptest::FakeBackend;

// Runs of each case: the faults showed in one to three runs of four.
constexpr int kRuns = 6;
constexpr const char* kGoodsPage = "/demo/goods/detail";
constexpr const char* kGoodsPageCall = "app/goods/detail_url";

// Holds the demo's pictures until opened; each then answers "not found" (what comes back does
// not matter, only when).
class PictureGate {
 public:
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  int asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  demo::Server::Response answer() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++asked_;
    cv_.wait_for(lock, 20s, [this] { return open_; });
    if (picture_.empty()) return demo::Server::Response::raw(404, "", "text/plain");
    ++served_;
    cv_.notify_all();
    return demo::Server::Response::raw(200, picture_, "image/jpeg");
  }
  // Answers with this picture from now on (empty: "not found").
  void servePicture(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    picture_ = std::move(bytes);
    served_ = 0;
  }
  bool waitServed(int count, std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [&] { return served_ >= count; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = true;
  int asked_ = 0;
  int served_ = 0;
  std::string picture_;
};

// A loopback listener that takes TLS connections, reads the client's hello and never answers:
// the app's fetches stay inside the handshake, in the TLS library, until it quits.
class TlsHold {
 public:
  TlsHold() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~TlsHold() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : clients_) ::close(c);
    ::close(fd_);
  }
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // From now on ends each connection once its hello is read, those held so far too: each fetch
  // wakes in the TLS library to fail its handshake, and the next one starts.
  void release() { released_ = true; }
  void hold() { released_ = false; }
  // Connections whose hello has arrived.
  int hellos() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hellos_;
  }
  bool waitForHellos(int count, std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [&] { return hellos_ >= count; });
  }

 private:
  void run() {
    std::vector<pollfd> fds;
    std::vector<bool> heard;
    while (!stop_) {
      if (released_) {
        for (size_t i = 0; i < clients_.size();) {
          if (!heard[i]) {
            ++i;
            continue;
          }
          ::close(clients_[i]);
          clients_.erase(clients_.begin() + static_cast<long>(i));
          heard.erase(heard.begin() + static_cast<long>(i));
        }
      }
      fds.assign(1, {fd_, POLLIN, 0});
      for (int c : clients_) fds.push_back({c, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 5) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c >= 0) {
          clients_.push_back(c);
          heard.push_back(false);
        }
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        if (::read(fds[i].fd, buf, sizeof buf) > 0 && !heard[i - 1]) {
          heard[i - 1] = true;
          std::lock_guard<std::mutex> lock(mutex_);
          ++hellos_;
          cv_.notify_all();
        }
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  int hellos_ = 0;
  std::vector<int> clients_;
};

// A gradient JPEG of side x side: a long decode at its full size.
std::string largeJpeg(int side) {
  std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * side + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / side);
      p[1] = static_cast<uint8_t>(y * 255 / side);
      p[2] = 120;
    }
  std::string out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, side, side, 3, rgb.data(), 50);
  return out;
}

// The app, told to quit, ends within `limit` with status 0 and no sanitizer report.
void expectEndsCleanly(PtyClient& client, std::chrono::milliseconds limit) {
  int status = 0;
  ASSERT_TRUE(client.waitForExit(limit, status)) << "still running after quit\n" << client.output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.output();
  EXPECT_EQ(client.output().find("Sanitizer"), std::string::npos) << client.output();
  EXPECT_EQ(client.output().find("runtime error"), std::string::npos) << client.output();
}

struct Case {
  const char* name;
  std::vector<const char*> steps;  // commands typed after the first screen, each waited for
  const char* busyStep;            // then a command whose answer does not come (none: "")
  bool holdPictures;
  const char* heldPath;  // a call or page held until the app quits (none: "")
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class QuitWhileBusy : public ::testing::TestWithParam<Case> {
 protected:
  // Once a process for both suites of this fixture: the sign-in store stays open between them.
  static void SetUpTestSuite() {
    if (backend_) return;
    ::testing::AddGlobalTestEnvironment(new Cleanup());
    backend_ = new FakeBackend();
    demo_ = new std::shared_ptr<demo::DemoBackend>(demo::installDemo(*backend_));
    gate_ = new PictureGate();
    backend_->onGet(demo::kCataloguePicturePath, [](const demo::Server::Request&) { return gate_->answer(); });
    // A data folder holding the demo account's sign-in: the app opens on the home page.
    std::filesystem::path signedIn = root() / "signed_in";
    std::filesystem::remove_all(signedIn);
    ASSERT_EQ(app::prepareDataFolder(signedIn.string(), std::cerr), "");
    shoptest::markStartedBefore();
    shoptest::storeDemoSignIn();
  }
  static void TearDownTestSuite() { gate_->open(); }
  struct Cleanup : ::testing::Environment {
    void TearDown() override {
      gate_->open();
      backend_->stop();
      delete demo_;
      delete backend_;
      delete gate_;
      std::filesystem::remove_all(root());
    }
  };

  // One folder a process: the cases run side by side.
  static std::filesystem::path root() {
    return std::filesystem::path(SHOP_BINARY_DIR) / ("quit_while_busy_data_" + std::to_string(getpid()));
  }

  // A fresh copy of the signed-in folder (no pictures cached yet).
  static std::string freshDataDir(int run) {
    std::filesystem::path dir = root() / ("run" + std::to_string(run));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(root() / "signed_in", dir, std::filesystem::copy_options::recursive);
    return dir.string();
  }

  static FakeBackend* backend_;
  static std::shared_ptr<demo::DemoBackend>* demo_;
  static PictureGate* gate_;
};

FakeBackend* QuitWhileBusy::backend_ = nullptr;
std::shared_ptr<demo::DemoBackend>* QuitWhileBusy::demo_ = nullptr;
PictureGate* QuitWhileBusy::gate_ = nullptr;

TEST_P(QuitWhileBusy, EndsAtOnceWithStatusZero) {
  const Case& c = GetParam();
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (c.holdPictures) gate_->close();
    const bool holds = *c.heldPath != 0;
    if (holds) backend_->hold(c.heldPath, 1);
    const int picturesBefore = gate_->asked();
    const int heldBefore = holds ? backend_->timesHeld(c.heldPath) : 0;
    {
      PtyClient client(freshDataDir(run), backend_->baseUrl(), {"SHOP_WEB_HOST=" + backend_->host()});
      ASSERT_TRUE(client.started());
      // Start-up may be slow (sanitizers); the ending must not be.
      ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
      for (const char* step : c.steps) {
        client.type(step);
        ASSERT_TRUE(client.waitForPrompt(30s)) << step << client.output();
      }
      if (*c.busyStep) {
        client.type(c.busyStep);
        ASSERT_FALSE(client.waitForPrompt(300ms)) << client.output();
      }
      // What the app waits for is under way (its request may reach the back end after the prompt).
      if (holds) {
        ASSERT_TRUE(backend_->waitTimesHeld(c.heldPath, heldBefore + 1, 30)) << client.output();
      }
      if (c.holdPictures) {
        ASSERT_GT(gate_->asked(), picturesBefore) << "no picture was fetched\n" << client.output();
      }
      client.type("quit\n");
      // What it waited for arrives while it exits.
      gate_->open();
      if (holds) backend_->release(c.heldPath);
      expectEndsCleanly(client, 1s);
    }
  }
}

// Quits while the home page's pictures are fetched over https: each fetch is inside the TLS
// handshake when the exit tears the TLS library's state down.
TEST_F(QuitWhileBusy, PicturesFetchedOverHttps) {
  TlsHold tls;
  (*demo_)->setPictureOrigin(tls.origin());
  demo::installCatalogueHome(**demo_);
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    tls.hold();
    const int hellosBefore = tls.hellos();
    PtyClient client(freshDataDir(run), backend_->baseUrl(), {"SHOP_WEB_HOST=" + backend_->host()});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
    ASSERT_TRUE(tls.waitForHellos(hellosBefore + 2, 10s)) << "no fetch reached the handshake\n" << client.output();
    tls.release();  // the handshakes fail, and the next fetches start, as the app exits
    client.type("quit\n");
    expectEndsCleanly(client, 2s);
  }
  (*demo_)->setPictureOrigin("");
  demo::installCatalogueHome(**demo_);
}

// Large pictures are decoded while a command is typed, then while the app quits: the command is
// answered at once (no decode holds the main thread), a decode stops within a row, and nothing
// it made reaches the loop the exit has cleared.
TEST_F(QuitWhileBusy, PicturesBeingDecoded) {
  gate_->servePicture(largeJpeg(4000));
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    gate_->close();
    PtyClient client(freshDataDir(run), backend_->baseUrl(), {"SHOP_WEB_HOST=" + backend_->host()});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForPrompt(60s)) << client.output();
    gate_->open();
    ASSERT_TRUE(gate_->waitServed(4, 10s)) << client.output();
    client.type("outline\n");
    ASSERT_TRUE(client.waitForPrompt(1s)) << "the command waited\n" << client.output();
    client.type("quit\n");
    expectEndsCleanly(client, 2s);
  }
  gate_->servePicture("");
}

const Case kCases[] = {
    {"pictures_being_fetched", {}, "", true, ""},
    {"web_page_loading", {"scroll 原木抽纸24包\n", "tap 原木抽纸24包\n"}, "", false, kGoodsPage},
    {"call_held", {"scroll 原木抽纸24包\n"}, "tap 原木抽纸24包\n", false, kGoodsPageCall},
    {"after_leaving_a_loading_page", {"scroll 原木抽纸24包\n", "tap 原木抽纸24包\n", "back\n"}, "", false, kGoodsPage},
};

INSTANTIATE_TEST_SUITE_P(App, QuitWhileBusy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
