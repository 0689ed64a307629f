// Peak resident memory of large pictures, each scenario in its own process so peaks don't mix:
//   home   the signed-in home page against the demo back end, every picture it fetches an
//          8000x8000 JPEG (baseline or progressive), PNG or GIF (a GIF that claims an 8000x8000
//          screen for a 1x1 picture);
//          target: peak under 600 MB each.
//   pick   a 14000x14000 JPEG picked on the account page and uploaded as the avatar;
//          target: peak under 1 GB.
// Prints each scenario's peak (getrusage ru_maxrss) and the time it took.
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
#include "bench/Pictures.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

namespace fs = std::filesystem;
using bench::inChild;
using bench::writeGif;
using bench::writePicture;
using bench::writePng;
using bench::writeProgressive;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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
  // Launched signed in, then waited for as long as the pictures take (not the harness's 10 s).
  shoptest::markStartedBefore();
  shoptest::storeDemoSignIn();
  app.launch();
  if (!sys::RunLoop::main().runUntilIdle(600.0)) _exit(1);
  const bool progressive = bytes.find("\xff\xc2") != std::string::npos;  // a progressive frame's marker
  std::printf("home page, %d %s%s pictures of 8000x8000 (%zu KB each): peak %.0f MB, %.2f s\n",
              ui::ImageLoader::shared().fetchCount(), progressive ? "progressive " : "", type, bytes.size() / 1024,
              peakMegabytes(), seconds(start));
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
  const std::string png = (dir / "home.png").string(), gif = (dir / "home.gif").string(),
                    progressive = (dir / "progressive.jpg").string();
  bool ok = writePicture(home, 8000) && writePicture(picked, 14000) && writePng(png, 8000) && writeGif(gif, 8000) &&
            writeProgressive(progressive, 8000);
  ok = ok && inChild([&] { homePage(home, "jpeg"); });
  ok = ok && inChild([&] { homePage(progressive, "jpeg"); });
  ok = ok && inChild([&] { homePage(png, "png"); });
  ok = ok && inChild([&] { homePage(gif, "gif"); });
  ok = ok && inChild([&] { pickPicture(picked); });
  fs::remove_all(dir);
  if (!ok) std::fprintf(stderr, "a scenario failed\n");
  return ok ? 0 : 1;
}
