// Peak resident memory of large pictures, each scenario in its own process so peaks don't mix:
//   home   the signed-in home page against the demo back end, every picture it fetches an
//          8000x8000 JPEG, PNG or GIF (a GIF that claims an 8000x8000 screen for a 1x1 picture);
//          target: peak under 600 MB each.
//   pick   a 14000x14000 JPEG picked on the account page and uploaded as the avatar;
//          target: peak under 1 GB.
// Prints each scenario's peak (getrusage ru_maxrss) and the time it took.
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "account/MineAccountVC.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Runs `work` in a child process; false when it failed.
bool inChild(const std::function<void()>& work) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    work();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A JPEG of a soft gradient, written by a child so the full-size canvas never counts in a peak.
bool writePicture(const std::string& path, int side) {
  return inChild([&] {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
        p[0] = static_cast<uint8_t>(x * 255 / side);
        p[1] = static_cast<uint8_t>(y * 255 / side);
        p[2] = 120;
        p[3] = 255;
      }
    if (!stbi_write_jpg(path.c_str(), side, side, 4, rgba.data(), 50)) _exit(1);
  });
}

// A flat 8000x8000 PNG: small to fetch, every row inflated to decode.
bool writePng(const std::string& path, int side) {
  return inChild([&] {
    std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3, 150);
    if (!stbi_write_png(path.c_str(), side, side, 3, rgb.data(), side * 3)) _exit(1);
  });
}

// A GIF whose screen is side x side around a picture of one pixel.
bool writeGif(const std::string& path, int side) {
  const unsigned char lo = static_cast<unsigned char>(side & 0xff), hi = static_cast<unsigned char>(side >> 8);
  const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', lo, hi, lo, hi, 0x80, 0, 0, 0,    0,    0, 255, 255,
                                 255, ',', 0,   0,   0,   0,   1,  0,  1,  0,  0,    2, 2, 0x44, 0x01, 0, ';'};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return fs::file_size(path) == sizeof bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void homePage(const std::string& picture, const char* type) {
  const std::string bytes = readFile(picture);
  const auto start = Clock::now();
  shoptest::AppHarness app;
  app.setScreenSize(375, 667);
  demo::installDemo(app.backend());
  app.backend().onGet(demo::kCataloguePicturePath, [bytes, type](const demo::Server::Request&) {
    return demo::Server::Response::raw(200, bytes, std::string("image/") + type);
  });
  shoptest::launchSignedIn(app);
  if (!sys::RunLoop::main().runUntilIdle(600.0)) _exit(1);
  std::printf("home page, %d %s pictures of 8000x8000 (%zu KB each): peak %.0f MB, %.2f s\n",
              ui::ImageLoader::shared().fetchCount(), type, bytes.size() / 1024, peakMegabytes(), seconds(start));
}

void pickPicture(const std::string& picture) {
  const size_t size = fs::file_size(picture);
  shoptest::AppHarness app;
  demo::installDemo(app.backend());
  shoptest::launchSignedIn(app);
  shoptest::openScreen(app, std::make_shared<account::MineAccountVC>());
  app.runUntilIdle();
  app.tap("change_user_icon:");
  app.runUntilIdle();
  app.alertAction("相册");
  const auto start = Clock::now();
  app.pickImage(picture);
  if (!sys::RunLoop::main().runUntilIdle(600.0)) _exit(1);
  if (app.requestsTo("app/image/upload_avatar").size() != 1) _exit(1);
  std::printf("picked 14000x14000 picture (%zu KB), uploaded: peak %.0f MB, %.2f s\n", size / 1024, peakMegabytes(),
              seconds(start));
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("picture_memory_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string home = (dir / "home.jpg").string(), picked = (dir / "picked.jpg").string();
  const std::string png = (dir / "home.png").string(), gif = (dir / "home.gif").string();
  bool ok = writePicture(home, 8000) && writePicture(picked, 14000) && writePng(png, 8000) && writeGif(gif, 8000);
  ok = ok && inChild([&] { homePage(home, "jpeg"); });
  ok = ok && inChild([&] { homePage(png, "png"); });
  ok = ok && inChild([&] { homePage(gif, "gif"); });
  ok = ok && inChild([&] { pickPicture(picked); });
  fs::remove_all(dir);
  if (!ok) std::fprintf(stderr, "a scenario failed\n");
  return ok ? 0 : 1;
}
