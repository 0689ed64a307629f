#include <gtest/gtest.h>

#include <algorithm>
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

// A GIF of a w x h screen holding one frame of fw x fh at (left, top), colours 0 red, 1 green,
// 2 blue, 3 white, with index 3 transparent. Its LZW codes are 3 bits, each after a clear code,
// so the code table never grows. `indices` come in the file's order (interlaced: rows 0, 4, ...,
// then 2, 6, ..., then 1, 3, ...).
std::vector<uint8_t> gif(int w, int h, int left, int top, int fw, int fh, bool interlaced,
                         const std::vector<int>& indices) {
  auto le16 = [](std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  le16(out, w);
  le16(out, h);
  out.insert(out.end(), {0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  out.insert(out.end(), {0x21, 0xf9, 4, 1, 0, 0, 3, 0});  // control block: index 3 transparent
  out.push_back(',');
  le16(out, left);
  le16(out, top);
  le16(out, fw);
  le16(out, fh);
  out.push_back(interlaced ? 0x40 : 0);
  out.push_back(2);  // LZW minimum code size
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](int code) {
    bits |= static_cast<uint32_t>(code) << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<uint8_t>(bits & 0xff));
      bits >>= 8;
      count -= 8;
    }
  };
  for (int index : indices) {
    put(4);
    put(index);
  }
  put(5);
  if (count > 0) data.push_back(static_cast<uint8_t>(bits & 0xff));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
  }
  out.insert(out.end(), {0, ';'});
  return out;
}

class ImageDecodeTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    ui::Image::setDecodeHooks({});
    ui::Image::setDecodeBytes(ui::Image::kDefaultDecodeBytes);
    ui::Image::setKeptBytes(0);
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

// Kept pictures share the limit with the decodes: a decode they leave no room for asks their
// keeper to drop some, and waits until it has; one alone runs at once but still asks.
TEST_F(ImageDecodeTest, KeptPicturesMakeRoomForADecode) {
  const auto bytes = jpeg(20, 20);
  const size_t one = ui::Image::decodeBytesFor(bytes);
  std::mutex m;
  std::condition_variable cv;
  std::vector<size_t> asked;
  bool entered = false, release = false;
  ui::Image::setDecodeBytes(2 * one);
  ui::Image::setKeptBytes(2 * one, [&](size_t keep) {
    std::lock_guard<std::mutex> lock(m);
    asked.push_back(keep);
    cv.notify_all();
  });
  // Alone: it runs, and asks that the kept ones leave room for it.
  ui::Image::setDecodeHooks({nullptr, [&](size_t) {
                               std::unique_lock<std::mutex> lock(m);
                               if (entered) return;
                               entered = true;
                               cv.notify_all();
                               cv.wait(lock, [&] { return release; });
                             }});
  ui::Image first, second;
  std::thread a([&] { first = ui::Image::fromData(bytes); });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return entered; }));
    EXPECT_EQ(asked, (std::vector<size_t>{one}));
  }
  // Beside it: it waits until the keeper says it has dropped enough.
  std::thread b([&] { second = ui::Image::fromData(bytes); });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return asked.size() == 2; }));
    EXPECT_EQ(asked.back(), 0u);
    release = true;
    cv.notify_all();
  }
  a.join();
  EXPECT_EQ(first.pixelWidth(), 20);
  ui::Image::setKeptBytes(0);
  b.join();
  EXPECT_EQ(second.pixelWidth(), 20);
}

// A GIF's first frame is drawn on its screen: transparent around it and where its transparent
// colour stands, rows in place when interlaced.
TEST_F(ImageDecodeTest, AGifFrameIsDrawnOnItsScreen) {
  struct Case {
    const char* name;
    int fw, fh;
    bool interlaced;
    std::vector<int> indices;
    std::vector<uint32_t> expected;  // the screen's 4 x 5 pixels as 0xRRGGBBAA, rows from the top
  };
  const uint32_t o = 0, r = 0xff0000ff, g = 0x00ff00ff, b = 0x0000ffff;
  const Case cases[] = {
      {"a frame inside the screen", 2, 2, false, {0, 1, 2, 3}, {o, o, o, o, o, r, g, o, o, b,
                                                                o, o, o, o, o, o, o, o, o, o}},
      {"an interlaced frame",
       1,
       4,
       true,
       {0, 2, 1, 3},  // rows 0, 2, 1, 3
       {o, o, o, o, o, r, o, o, o, g, o, o, o, b, o, o, o, o, o, o}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Image image = ui::Image::fromData(gif(4, 5, 1, 1, c.fw, c.fh, c.interlaced, c.indices));
    ASSERT_EQ(image.pixelWidth(), 4);
    ASSERT_EQ(image.pixelHeight(), 5);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < image.rgba().size(); i += 4) {
      const uint8_t* p = &image.rgba()[i];
      pixels.push_back(p[3] == 0 ? 0 : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]));
    }
    EXPECT_EQ(pixels, c.expected);
  }
  // A screen far larger than its frame is counted a row at a time, never whole.
  EXPECT_LT(ui::Image::decodeBytesFor(gif(8000, 8000, 0, 0, 1, 1, false, {0}), {100, 100}), 1024u * 1024);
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

// A picked file is decoded on a worker under the busy overlay, then handed over; a broken one
// reaches only its failure.
TEST_F(ImageDecodeTest, APickedFileIsDecodedOffTheMainThreadUnderTheBusyOverlay) {
  const std::string good = testing::TempDir() + "/picked_good.jpg", broken = testing::TempDir() + "/picked_cut.jpg";
  const auto bytes = jpeg(300, 200);
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
  auto chooser = std::make_shared<Chooser>();
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(chooser);
  picker->setPickedImageSize({120, 120});
  std::mutex m;
  std::condition_variable cv;
  bool decoding = false, release = false;
  std::thread::id decodedOn;
  ui::Image::setDecodeHooks({nullptr, [&](size_t) {
                               std::unique_lock<std::mutex> lock(m);
                               decoding = true;
                               decodedOn = std::this_thread::get_id();
                               cv.notify_all();
                               cv.wait(lock, [&] { return release; });
                             }});
  bool failed = false;
  picker->pickFile(good, [&] { failed = true; });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return decoding; }));
    EXPECT_NE(decodedOn, std::this_thread::get_id());
    auto hud = ui::ProgressHUD::HUDForView(picker->view());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), ui::ProgressHUD::Mode::Indeterminate);
    EXPECT_TRUE(chooser->picked.isNull());
    release = true;
    cv.notify_all();
  }
  ASSERT_TRUE(sys::RunLoop::main().runUntilIdle());
  sys::RunLoop::main().advance(1);
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(picker->view()));
  EXPECT_EQ(chooser->picked.pixelWidth(), 180);
  EXPECT_FALSE(failed);

  chooser->picked = {};
  picker->pickFile(broken, [&] { failed = true; });
  ASSERT_TRUE(sys::RunLoop::main().runUntilIdle());
  EXPECT_TRUE(failed);
  EXPECT_TRUE(chooser->picked.isNull());
}

}  // namespace
