/*
 * Tests of the drawing layer: text measurement, named and pixel-built images and their JPEG
 * output, refusal of pictures whose header declares too many pixels, the frame of a rotated view,
 * and subview order with tag lookup. Each test builds its inputs in code and compares results
 * exactly or within a tolerance. The pixel-limit test changes a process-wide limit and sets the
 * default back at its end.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/graphics/Image.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class DrawingTest : public uitest::UiTest {};

TEST_F(DrawingTest, TextMeasuresWithTheMetricModel) {
  struct Case {
    std::string text;
    double fontSize, width;
    ui::Size expected;
  };
  const Case cases[] = {
      {"", 14, 100, {0, 0}},
      {"中国", 14, 100, {28, 16.8}},
      {"ab cd", 10, 100, {25, 12}},
      {"乡村电商平台", 10, 30, {30, 24}},  // CJK wraps anywhere
      {"hello world", 10, 40, {25, 24}},   // words wrap whole
      {"abcdefghij", 10, 20, {20, 36}},    // a word wider than the line breaks
      {"第一行\n第二行", 10, 100, {30, 24}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ui::Size s = ui::textSize(c.text, ui::Font::systemFont(c.fontSize), c.width);
    EXPECT_NEAR(s.width, c.expected.width, 1e-9);
    EXPECT_NEAR(s.height, c.expected.height, 1e-9);
  }
  // Bounded height keeps whole lines only.
  EXPECT_NEAR(ui::textHeight("乡村电商平台乡村电商平台", ui::Font::systemFont(10), 20, 30), 24, 1e-9);
}

// A missing named image still yields a placeholder that keeps its name and compares equal by name.
// A default-constructed Image is null, while emptyImage() is not.
TEST_F(DrawingTest, NamedImagesKeepTheirNameAndRedrawStretchedToJpeg) {
  auto missing = ui::Image::named("下一步_默认");
  EXPECT_TRUE(missing.isPlaceholder());
  EXPECT_EQ(missing.name(), "下一步_默认");
  EXPECT_EQ(ui::Image::named("下一步_默认"), missing);
  EXPECT_TRUE(missing.withAlwaysOriginal().isAlwaysOriginal());
  EXPECT_FALSE(ui::Image::emptyImage().isNull());
  EXPECT_TRUE(ui::Image().isNull());

  // A 300 x 100 picture scaled to 120 x 120 decodes back at exactly 120 x 120, so scaledTo
  // stretches it rather than keeping its aspect.
  auto wide = ui::Image::fromPixels(300, 100, std::vector<uint8_t>(300 * 100 * 4, 200));
  auto jpeg = wide.scaledTo({120, 120}).jpegData(1.0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &n, 0);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 120);
}

// A PNG of only its signature and header, declaring `width` x `height` RGB pixels.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and then height are written big-endian, most significant byte first, as the PNG header
  // requires.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  for (uint8_t v : {8, 2, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, colour, methods, CRC
  return b;
}

// A picture of more pixels than the limit is refused from its header, picked (a file) or
// fetched (bytes), before any of it is decoded.
TEST_F(DrawingTest, APictureOverThePixelLimitIsRefusedFromItsHeader) {
  // 40 x 30 is 1200 pixels, so a limit of 1200 admits it and 1199 refuses it.
  const std::vector<uint8_t> jpeg = ui::Image::fromPixels(40, 30, std::vector<uint8_t>(40 * 30 * 4, 90)).jpegData(0.8);
  ASSERT_FALSE(jpeg.empty());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t limit;
    bool refused;
  };
  const Case cases[] = {
      {"at the limit", jpeg, 1200, false},
      {"one pixel over", jpeg, 1199, true},
      {"a small file declaring 20000x20000", pngHeaderOnly(20000, 20000), ui::Image::kDefaultMaxPixels, true},
  };
  const std::string path = testing::TempDir() + "/picture.bin";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is process-wide, so it is set before each case and the default is restored after
    // the loop to leave later tests unaffected.
    ui::Image::setMaxPixels(c.limit);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    // The limit must hold on both paths: bytes in memory and the same bytes read back from a file.
    EXPECT_EQ(ui::Image::fromData(c.bytes).isNull(), c.refused);
    EXPECT_EQ(ui::Image::fromFile(path).isNull(), c.refused);
  }
  ui::Image::setMaxPixels(ui::Image::kDefaultMaxPixels);
  // 16320 x 12240 is 199,756,800 pixels.
  EXPECT_GE(ui::Image::kDefaultMaxPixels, 16'320u * 12'240u) << "a 200-megapixel camera's photo";
}

// A 107 x 320 view centred at (160, 60) and turned by -90 degrees keeps its bounds, but its frame
// swaps to 320 x 107 about the same centre: x = 160 - 160 = 0 and y = 60 - 53.5 = 6.5.
TEST_F(DrawingTest, ARotatedStripKeepsItsBoundsAndTurnsItsFrame) {
  auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, 107, 320});
  strip->setCenter({160, 60});
  strip->setTransform(ui::Transform::rotation(-std::numbers::pi / 2));
  EXPECT_EQ(strip->bounds(), (ui::Rect{0, 0, 107, 320}));
  EXPECT_EQ(strip->frame(), (ui::Rect{0, 6.5, 320, 107}));
  EXPECT_NEAR(strip->transform().rotationAngle(), -std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(ui::Color::fromRGB255(240, 117, 51), ui::Color::rgba(240.0 / 255, 117.0 / 255, 51.0 / 255));
}

// bringSubviewToFront moves a to the end of the list, giving {b, a}. viewWithTag searches below
// direct children, since deep sits under a.
TEST_F(DrawingTest, SubviewOrderAndTagLookup) {
  auto root = std::make_shared<ui::View>();
  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::View>();
  auto deep = std::make_shared<ui::View>();
  deep->setTag(3500);
  a->addSubview(deep);
  root->addSubview(a);
  root->addSubview(b);
  root->bringSubviewToFront(a);
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ui::View>>{b, a}));
  EXPECT_EQ(root->viewWithTag(3500), deep);
  // Adding a view that already has a superview takes it out of its old parent first, so a is left
  // empty.
  b->addSubview(deep);  // moves it
  EXPECT_TRUE(a->subviews().empty());
  EXPECT_EQ(deep->superview(), b);
  deep->removeFromSuperview();
  EXPECT_EQ(root->viewWithTag(3500), nullptr);
}

}  // namespace
