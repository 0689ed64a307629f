#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/graphics/Image.h"
#include "platform/ui/ImagePicker.h"
#include "tests/ui/UiTestSupport.h"

namespace {

std::vector<uint8_t> jpeg(int w, int h) {
  return ui::Image::fromPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 90)).jpegData(0.9);
}

class ImageDecodeTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    ui::Image::setDecodeHooks({});
    ui::Image::setDecodeBytes(ui::Image::kDefaultDecodeBytes);
    UiTest::TearDown();
  }
};

// Two decodes start together. The first holds its pixels until the second either waits for it or
// decodes beside it, so the test sees which without timing anything.
TEST_F(ImageDecodeTest, FullDecodesTogetherStayWithinTheDecodeBytes) {
  const auto bytes = jpeg(20, 20);
  const size_t one = ui::Image::decodeBytesFor(bytes);  // what the decoder holds and the copy kept
  ASSERT_GT(one, 20u * 20 * 4);
  struct Case {
    const char* name;
    size_t limit;
    bool waits;
  };
  const Case cases[] = {
      {"room for one", 2 * one - 1, true},
      {"room for both", 2 * one, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex m;
    std::condition_variable cv;
    int inside = 0, mostInside = 0, entered = 0;
    bool waited = false;
    std::vector<size_t> held;
    ui::Image::setDecodeBytes(c.limit);
    ui::Image::setDecodeHooks({[&] {
                                 std::lock_guard<std::mutex> lock(m);
                                 waited = true;
                                 cv.notify_all();
                               },
                               [&](size_t n) {
                                 std::unique_lock<std::mutex> lock(m);
                                 held.push_back(n);
                                 mostInside = std::max(mostInside, ++inside);
                                 if (++entered == 1) cv.wait(lock, [&] { return waited || entered > 1; });
                                 cv.notify_all();
                                 --inside;
                               }});
    ui::Image a, b;
    std::thread first([&] { a = ui::Image::fromData(bytes); });
    std::thread second([&] { b = ui::Image::fromData(bytes); });
    first.join();
    second.join();
    EXPECT_EQ(a.pixelWidth(), 20);
    EXPECT_EQ(b.pixelWidth(), 20);
    EXPECT_EQ(waited, c.waits);
    EXPECT_EQ(mostInside, c.waits ? 1 : 2);
    EXPECT_EQ(held, (std::vector<size_t>{one, one}));
  }

  // A picture larger than the whole limit is decoded alone.
  ui::Image::setDecodeHooks({});
  ui::Image::setDecodeBytes(1);
  EXPECT_EQ(ui::Image::fromData(bytes).pixelWidth(), 20);
}

class Chooser : public ui::ImagePickerDelegate {
 public:
  void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::ImagePickerInfo& info) override {
    picked = info.originalImage;
  }
  ui::Image picked;
};

// A picked picture comes no larger than its user needs, from a single full decode.
TEST_F(ImageDecodeTest, APickedPictureIsReducedToThePickedSize) {
  const std::string path = testing::TempDir() + "/picked_600x300.jpg";
  const auto bytes = jpeg(600, 300);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto chooser = std::make_shared<Chooser>();
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(chooser);
  std::vector<size_t> held;
  ui::Image::setDecodeHooks({nullptr, [&](size_t n) { held.push_back(n); }});

  ASSERT_TRUE(ui::test::pickImage(picker, path));  // whole by default
  EXPECT_EQ(chooser->picked.pixelWidth(), 600);
  picker->setPickedImageSize({120, 120});
  ASSERT_TRUE(ui::test::pickImage(picker, path));
  EXPECT_EQ(chooser->picked.pixelWidth(), 240);  // aspect kept, covering 120 x 120
  EXPECT_EQ(chooser->picked.pixelHeight(), 120);
  EXPECT_EQ(chooser->picked.text(), "picked_600x300.jpg");
  EXPECT_EQ(held,
            (std::vector<size_t>{ui::Image::decodeBytesFor(bytes), ui::Image::decodeBytesFor(bytes, {120, 120})}));

  // A picture handed over already decoded comes reduced too.
  picker->finishPicking(ui::Image::fromPixels(500, 1000, std::vector<uint8_t>(500 * 1000 * 4, 7)));
  EXPECT_EQ(chooser->picked.pixelWidth(), 120);
  EXPECT_EQ(chooser->picked.pixelHeight(), 240);
}

}  // namespace
