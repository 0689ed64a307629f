#pragma once
// Images: named images from the bundle's resources (the name stays observable; a missing
// resource gives a placeholder that keeps the name), images decoded from files, and plain
// pixel images. An Image is a cheap value; the default-constructed one is "no image".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class Image {
 public:
  Image() = default;

  // Looks in Bundle::main().resourceDir() for `name`, then name + ".png", "@2x.png", ".jpg";
  // a missing file gives a placeholder that keeps the name. Loaded images are cached by name.
  static Image named(const std::string& name);
  static Image imageNamed(const std::string& name) { return named(name); }
  // Decodes a PNG/JPEG file without caching; no image when the file is missing or unreadable,
  // or has more than maxPixels() pixels.
  static Image fromFile(const std::string& path);
  static Image fromData(const std::vector<uint8_t>& bytes, const std::string& name = "");
  // The same, kept no larger than needed to cover `pixels` (width x height in pixels): a bigger
  // picture is reduced, its aspect kept, to the smallest size that still covers both sides. The
  // full decode is dropped at once; a zero size keeps the picture whole.
  static Image fromFile(const std::string& path, Size pixels);
  static Image fromData(const std::vector<uint8_t>& bytes, const std::string& name, Size pixels);
  // The same off the main thread: gives up, with no image, once `stop` is asked for. A file's
  // image takes `name` when one is given.
  static Image fromFile(const std::string& path, Size pixels, std::stop_token stop, const std::string& name = "");
  static Image fromData(const uint8_t* bytes, size_t size, const std::string& name, Size pixels, std::stop_token stop);
  // width x height RGBA pixels at scale 1.
  static Image fromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name = "");
  // Pictures of more pixels than this are refused from their header, before they are decoded.
  static constexpr uint64_t kDefaultMaxPixels = 200'000'000;  // above any phone camera's photo
  static void setMaxPixels(uint64_t pixels);
  static uint64_t maxPixels();
  // Decodes under way at once hold at most this many bytes together: what each decoder holds at
  // its peak (a progressive JPEG's coefficients, a whole interlaced PNG) and the picture it
  // makes. A decode that would pass it waits for the others to finish (one larger than it runs
  // alone).
  static constexpr size_t kDefaultDecodeBytes = 64 * 1024 * 1024;
  static void setDecodeBytes(size_t bytes);
  static size_t decodeBytes();
  // Tests watch the pacing: `waits` runs when a decode has to wait for others, `decodes` while a
  // full decode holds its pixels (with their byte count).
  struct DecodeHooks {
    std::function<void()> waits;
    std::function<void(size_t bytes)> decodes;
  };
  static void setDecodeHooks(DecodeHooks hooks);
  // The bytes a decode of `bytes` to cover `pixels` counts against the limit; 0 when its header
  // cannot be read.
  static size_t decodeBytesFor(const std::vector<uint8_t>& bytes, Size pixels = {});
  // The pictures kept for showing again share the limit: their keeper says how many bytes they
  // take, and `makeRoom(bytes)` (called on a decoding thread) asks it to keep no more than that.
  static void setKeptBytes(size_t bytes, std::function<void(size_t bytes)> makeRoom = nullptr);
  // Bytes the decodes under way hold now.
  static size_t decodingBytes();
  // The width and height in pixels that a PNG/JPEG file's header gives; {0, 0} when it gives none.
  static std::pair<int, int> headerPixelSize(const std::string& path);
  // A zero-sized image (a bar's "no shadow"), distinct from no image.
  static Image emptyImage();

  bool isNull() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  // The name it was looked up by ("" for file and pixel images).
  const std::string& name() const;
  // The file it was decoded from, if any.
  const std::string& path() const;
  // A named image whose resource was not found.
  bool isPlaceholder() const;
  bool isEmptyImage() const;

  // "Always original" rendering: bars draw it in its own colours, never tinted.
  bool isAlwaysOriginal() const { return alwaysOriginal_; }
  Image withAlwaysOriginal() const {
    Image i = *this;
    i.alwaysOriginal_ = true;
    return i;
  }

  // Size in points (pixels / scale).
  Size size() const;
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;
  const std::vector<uint8_t>& rgba() const;
  // Bytes its pixels take in memory.
  size_t byteCount() const;
  // Decoded smaller than its file's own size.
  bool isReduced() const;
  // Reduced as fromData does to cover `pixels`; itself when it is no larger. Keeps name and path.
  Image reducedToCover(Size pixels) const;

  // Redrawn stretched into exactly width x height points at scale 1 (aspect not kept).
  Image scaledTo(Size size) const;
  // JPEG encoding; quality 0..1. Empty for no image.
  std::vector<uint8_t> jpegData(double quality) const;

  // Same underlying image (same lookup or same decoded pixels) and rendering flag.
  bool operator==(const Image& o) const { return data_ == o.data_ && alwaysOriginal_ == o.alwaysOriginal_; }
  // For outlines: the name, the file name, or "WxH".
  std::string text() const;

  static void clearCache();

  struct Data;  // internal

 private:
  std::shared_ptr<const Data> data_;
  bool alwaysOriginal_ = false;
};

}  // namespace ui
