#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "platform/foundation/Bundle.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "tests/net/Loopback.h"
#include "tests/ui/UiTestSupport.h"

namespace {

std::string jpegBytes(int w, int h) {
  auto data = ui::Image::fromPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)).jpegData(1.0);
  return std::string(data.begin(), data.end());
}

class ImageLoaderTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("image_loader_test_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    sys::Paths::setDataDir(dir.string());
    loader.reset();
    // The network answers only when the test says so.
    loader.setFetcher([this](const std::string& url, std::function<void(bool, std::string)> done) {
      pending.push_back({url, std::move(done)});
    });
    view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 80, 80});
  }
  void TearDown() override {
    loader.reset();
    std::filesystem::remove_all(dir);
    UiTest::TearDown();
  }
  // Answers fetch i; the picture is decoded on a worker and shown once the main loop turns.
  void answer(size_t i, bool ok, const std::string& bytes) {
    auto done = std::move(pending.at(i).second);
    done(ok, bytes);
    settle();
  }
  // Lets decodes under way (from the network or the disk) reach their views.
  static void settle() { ASSERT_TRUE(sys::RunLoop::main().runUntilIdle()); }

  ui::ImageLoader& loader = ui::ImageLoader::shared();
  std::filesystem::path dir;
  std::vector<std::pair<std::string, std::function<void(bool, std::string)>>> pending;
  std::shared_ptr<ui::ImageView> view;
};

TEST_F(ImageLoaderTest, ThePlaceholderShowsAtOnceAndStaysWhenTheLoadFails) {
  loader.load(view, "http://img.test/a.jpg", "商品默认图");
  EXPECT_EQ(view->image().name(), "商品默认图");
  EXPECT_EQ(ui::ImageLoader::requestedURL(*view), "http://img.test/a.jpg");
  EXPECT_EQ(ui::ImageLoader::placeholderName(*view), "商品默认图");
  answer(0, false, "");
  EXPECT_EQ(view->image().name(), "商品默认图");

  loader.load(view, "http://img.test/b.jpg", "商品默认图");
  answer(1, true, "not an image");
  EXPECT_EQ(view->image().name(), "商品默认图");
}

// Only web addresses go to the network: "x" would be looked up as a host name.
TEST_F(ImageLoaderTest, AnAddressThatIsNotAWebAddressIsNeverFetched) {
  for (const char* url :
       {"x", "/upload/a.jpg", "//img.test/a.jpg", "ftp://img.test/a.jpg", "http://", "file:///a.jpg"}) {
    loader.load(view, url, "商品默认图");
    EXPECT_EQ(view->image().name(), "商品默认图") << url;
    EXPECT_EQ(ui::ImageLoader::requestedURL(*view), url);
  }
  EXPECT_TRUE(pending.empty());
  loader.load(view, "HTTPS://img.test/a.jpg", "商品默认图");
  EXPECT_EQ(pending.size(), 1u);
}

TEST_F(ImageLoaderTest, ALoadedImageIsCachedInMemoryAndOnDisk) {
  loader.load(view, "http://img.test/a.jpg", "商品默认图");
  answer(0, true, jpegBytes(4, 3));
  EXPECT_EQ(view->image().pixelWidth(), 4);
  EXPECT_EQ(view->image().pixelHeight(), 3);

  auto other = std::make_shared<ui::ImageView>();
  loader.load(other, "http://img.test/a.jpg", "商品默认图");
  EXPECT_EQ(other->image().pixelWidth(), 4);  // at once, from memory
  loader.clearMemoryCache();
  loader.load(other, "http://img.test/a.jpg");
  EXPECT_TRUE(other->image().isNull());  // the disk's copy is decoded off the main thread
  settle();
  EXPECT_EQ(other->image().pixelWidth(), 4);  // from disk
  EXPECT_EQ(loader.fetchCount(), 1);
}

// The decode runs on a worker: the view keeps its placeholder until the main loop hands the
// picture over, and a view gone by then gets nothing (the picture is still kept).
TEST_F(ImageLoaderTest, APictureIsDecodedOffTheMainThread) {
  std::thread::id decodedOn;
  ui::Image::setDecodeHooks({nullptr, [&](size_t) { decodedOn = std::this_thread::get_id(); }});
  loader.load(view, "http://img.test/a.jpg", "商品默认图");
  auto done = std::move(pending.at(0).second);
  done(true, jpegBytes(4, 3));
  EXPECT_EQ(view->image().name(), "商品默认图");
  settle();
  ui::Image::setDecodeHooks({});
  EXPECT_NE(decodedOn, std::thread::id());
  EXPECT_NE(decodedOn, std::this_thread::get_id());
  EXPECT_EQ(view->image().pixelWidth(), 4);

  auto gone = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 80, 80});
  loader.load(gone, "http://img.test/b.jpg", "商品默认图");
  gone.reset();
  answer(1, true, jpegBytes(5, 5));
  auto other = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 80, 80});
  loader.load(other, "http://img.test/b.jpg", "商品默认图");
  EXPECT_EQ(other->image().pixelWidth(), 5);  // kept, from memory
  EXPECT_EQ(loader.fetchCount(), 2);
}

TEST_F(ImageLoaderTest, ANewURLOrImageOnTheViewCancelsThePendingLoad) {
  loader.load(view, "http://img.test/a.jpg", "商品默认图");
  loader.load(view, "http://img.test/b.jpg", "1.png");  // the cell was reused
  answer(0, true, jpegBytes(4, 4));
  EXPECT_EQ(view->image().name(), "1.png");
  answer(1, true, jpegBytes(2, 2));
  EXPECT_EQ(view->image().pixelWidth(), 2);

  auto other = std::make_shared<ui::ImageView>();
  loader.load(other, "http://img.test/c.jpg", "商品默认图");
  other->setImage(ui::Image::named("产品图片"));
  answer(2, true, jpegBytes(5, 5));
  EXPECT_EQ(other->image().name(), "产品图片");
}

// Kept no larger than shown: reduced, aspect kept, to cover the view's pixels at the screen's scale.
TEST_F(ImageLoaderTest, APictureIsDecodedNoLargerThanItsViewShowsIt) {
  struct Case {
    const char* name;
    ui::Size view;
    int width, height;
    int keptWidth, keptHeight;
  };
  ui::Screen::setMainSize(100, 200);  // at scale 2: 200 x 400 pixels
  const Case cases[] = {
      {"wider than the view", {80, 80}, 400, 200, 320, 160},
      {"taller than the view", {80, 40}, 300, 600, 160, 320},
      {"smaller than the view", {80, 80}, 100, 50, 100, 50},
      {"a view without a size takes the screen's", {0, 0}, 500, 1000, 200, 400},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = std::make_shared<ui::ImageView>(ui::Rect{0, 0, c.view.width, c.view.height});
    const std::string url = "http://img.test/" + std::to_string(n) + ".jpg";
    loader.load(shown, url, "商品默认图");
    answer(static_cast<size_t>(n++), true, jpegBytes(c.width, c.height));
    EXPECT_EQ(shown->image().pixelWidth(), c.keptWidth);
    EXPECT_EQ(shown->image().pixelHeight(), c.keptHeight);
    EXPECT_EQ(shown->image().text(), url);  // the outline names it as before
  }

  // A view the kept picture no longer covers decodes it again from the disk, larger; a smaller
  // one takes the kept picture.
  auto large = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 150, 150});
  loader.load(large, "http://img.test/0.jpg");
  settle();
  EXPECT_EQ(large->image().pixelWidth(), 400);
  auto small = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 20, 20});
  loader.load(small, "http://img.test/0.jpg");
  EXPECT_EQ(small->image(), large->image());
  EXPECT_EQ(loader.fetchCount(), 4);
}

TEST_F(ImageLoaderTest, KeptPicturesStayWithinTheBudgetDroppingTheLeastRecentlyUsed) {
  const size_t picture = 4 * 4 * 4;
  loader.setMemoryBudget(2 * picture);
  auto show = [&](const std::string& name) {
    auto v = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 80, 80});
    const size_t before = pending.size();
    loader.load(v, "http://img.test/" + name + ".jpg", "商品默认图");
    if (pending.size() > before) answer(before, true, jpegBytes(4, 4));
    settle();
    return v;
  };
  show("a");
  show("b");
  EXPECT_EQ(loader.memoryBytes(), 2 * picture);
  show("a");  // from memory: now the most recently used
  show("c");  // drops b
  EXPECT_EQ(loader.memoryBytes(), 2 * picture);
  EXPECT_EQ(loader.fetchCount(), 3);

  loader.clearDiskCache();  // what is not kept in memory must be fetched again
  EXPECT_EQ(show("a")->image().pixelWidth(), 4);
  EXPECT_EQ(show("c")->image().pixelWidth(), 4);
  EXPECT_EQ(loader.fetchCount(), 3);
  EXPECT_EQ(show("b")->image().pixelWidth(), 4);
  EXPECT_EQ(loader.fetchCount(), 4);

  // A picture over the whole budget is shown but not kept; a smaller budget drops at once.
  auto big = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 80, 80});
  loader.load(big, "http://img.test/big.jpg", "商品默认图");
  answer(pending.size() - 1, true, jpegBytes(12, 12));
  EXPECT_EQ(big->image().pixelWidth(), 12);
  EXPECT_EQ(loader.memoryBytes(), 2 * picture);
  loader.setMemoryBudget(picture);
  EXPECT_EQ(loader.memoryBytes(), picture);
  loader.clearDiskCache();
  show("b");  // the most recently used stays
  EXPECT_EQ(loader.fetchCount(), 5);
  show("c");
  EXPECT_EQ(loader.fetchCount(), 6);
}

TEST_F(ImageLoaderTest, FetchesOverHTTPWithLibcurl) {
  loader.resetFetcher();
  httplib::Server server;
  server.set_keep_alive_max_count(1);
  std::string bytes = jpegBytes(6, 2);
  server.Get("/g.jpg", [&](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "image/jpeg"); });
  std::string big = jpegBytes(60, 60);
  ASSERT_GT(big.size(), bytes.size());
  server.Get("/big.jpg", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "image/jpeg"); });
  server.Get("/gone.jpg", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(std::string("\xff\xd8", 2), "image/jpeg");
  });
  nettest::Loopback serving(server);
  std::string base = serving.url();

  auto gone = std::make_shared<ui::ImageView>();
  auto tooLarge = std::make_shared<ui::ImageView>();
  EXPECT_EQ(loader.maxBytes(), 4u * 1024 * 1024);
  loader.setMaxBytes(bytes.size());  // a picture over the cap keeps its placeholder
  loader.load(view, base + "/g.jpg", "商品默认图");
  loader.load(gone, base + "/gone.jpg", "商品默认图");
  loader.load(tooLarge, base + "/big.jpg", "商品默认图");
  EXPECT_TRUE(sys::RunLoop::main().runUntilIdle(5.0));
  serving.stop();
  EXPECT_EQ(view->image().pixelWidth(), 6);
  EXPECT_EQ(gone->image().name(), "商品默认图");
  EXPECT_EQ(tooLarge->image().name(), "商品默认图");
}

}  // namespace
