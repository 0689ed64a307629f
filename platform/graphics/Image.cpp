/*
 * Builds immutable, shared pixel data for Image values and paces the memory that decodes use.
 * Every decode path goes through the local decode(): it reads a Plan from the header, refuses
 * pictures over the pixel limit, and then holds a DecodePass. That pass books the decoder's peak
 * bytes in the single DecodeGate before any pixels are made. The gate weighs decodes in flight
 * against the bytes an outside keeper reports via setKeptBytes, and calls that keeper's makeRoom
 * to shrink. named() adds a process-wide cache keyed by name, guarded by cacheMutex, which also
 * stores placeholders.
 */
#include "platform/graphics/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Decode.h"

namespace ui {

// Shared through const shared_ptr and never changed after it is published. Derived images, such as
// reducedToCover and scaledTo, get a fresh Data.
struct Image::Data {
  std::string name;
  std::string path;
  bool placeholder = false;
  bool empty = false;
  bool reduced = false;
  int width = 0;
  int height = 0;
  // 2 for an @2x resource, so size() divides the pixel count by it to get points.
  double scale = 1;
  std::vector<uint8_t> rgba;
};

namespace {

std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const Image::Data>>& cache() {
  static std::map<std::string, std::shared_ptr<const Image::Data>> c;
  return c;
}

// Atomic, so setMaxPixels can run while decodes on other threads read it.
std::atomic<uint64_t> pixelLimit{Image::kDefaultMaxPixels};

using decoding::coverSize;

// Paces decodes within one account of picture memory: the bytes decodes hold at their peak
// together with the pictures kept elsewhere (the loader's cache) stay within the limit, except
// for one decode alone. A decode that finds the kept pictures in its way asks their keeper to
// drop some, and waits for the room.
class DecodeGate {
 public:
  static DecodeGate& shared() {
    static DecodeGate* gate = new DecodeGate();  // decodes may run on any thread until exit
    return *gate;
  }
  std::atomic<size_t> limit{Image::kDefaultDecodeBytes};

  // False when a stop was asked for while it waited.
  bool acquire(size_t bytes, const std::stop_token& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A decode runs if nothing else is in flight, so one picture larger than the whole limit can
    // still run alone. Otherwise it runs only if it fits beside the other decodes and the kept
    // pictures. Example with limit 64 MiB, kept 40 and in flight 10: a 20 MiB request makes 70 >
    // 64, so it waits.
    auto fits = [&] { return inFlight_ == 0 || inFlight_ + bytes + kept_ <= limit.load(); };
    if (!fits()) {
      if (hooks_.waits) hooks_.waits();
      // In the example above this asks the keeper to go down to 64 − 30 = 34 MiB.
      askForRoom(inFlight_ + bytes);
      // Re-checks fits on each notify. It returns false only when stop is asked for while fits is
      // still false, and then nothing is booked.
      if (!cv_.wait(lock, stop, fits)) return false;
    }
    inFlight_ += bytes;
    // Reached after a lone oversized decode, or after the limit was lowered while waiting. The
    // kept pictures are asked to shrink toward what remains.
    if (inFlight_ + kept_ > limit.load()) askForRoom(inFlight_);
    return true;
  }
  void release(size_t bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      inFlight_ -= bytes;
    }
    // Notified after the lock is released. Every waiter re-checks, since the freed bytes may let
    // several smaller decodes in.
    cv_.notify_all();
  }
  size_t inFlight() {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
  }
  void setKept(size_t bytes, std::function<void(size_t)> makeRoom) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      kept_ = bytes;
      // A null callback keeps the one set earlier, so updates that carry only the byte count do
      // not clear the keeper.
      if (makeRoom) makeRoom_ = std::move(makeRoom);
    }
    // A smaller kept count may let waiting decodes fit, so they are woken.
    cv_.notify_all();
  }
  void setHooks(Image::DecodeHooks hooks) {
    std::lock_guard<std::mutex> lock(mutex_);
    hooks_ = std::move(hooks);
  }
  std::function<void(size_t)> decodesHook() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hooks_.decodes;
  }

 private:
  // Under mutex_: asks the keeper to keep no more than what `decoding` leaves of the limit.
  void askForRoom(size_t decoding) {
    // Only calls when there is something kept. If the decodes alone reach the limit, it asks for
    // 0, meaning drop everything.
    if (kept_ > 0 && makeRoom_) makeRoom_(decoding >= limit.load() ? 0 : limit.load() - decoding);
  }

  std::mutex mutex_;
  std::condition_variable_any cv_;
  size_t inFlight_ = 0;
  size_t kept_ = 0;
  std::function<void(size_t)> makeRoom_;
  Image::DecodeHooks hooks_;
};

// Books bytes in the gate for as long as it lives. It gives back only what it actually booked, so
// a pass refused by a stop releases nothing.
class DecodePass {
 public:
  DecodePass(size_t bytes, const std::stop_token& stop) : bytes_(bytes) {
    entered_ = DecodeGate::shared().acquire(bytes_, stop);
  }
  ~DecodePass() {
    if (entered_) DecodeGate::shared().release(bytes_);
  }
  bool entered() const { return entered_; }
  DecodePass(const DecodePass&) = delete;
  DecodePass& operator=(const DecodePass&) = delete;

 private:
  size_t bytes_;
  bool entered_ = false;
};

// Decodes to RGBA, reduced to cover `pixels` (zero: whole), within the decode limit: what the
// decoder holds at its peak is counted before it starts.
bool decode(const uint8_t* bytes, size_t size, Image::Data& d, Size pixels = {}, std::stop_token stop = {}) {
  decoding::Plan plan;
  // Header first: the Plan gives sizes and peak bytes without decoding any pixels.
  if (!decoding::plan(bytes, size, pixels, plan)) return false;
  // Multiplied in 64 bits so large dimensions cannot overflow int. With the default limit, 20000 ×
  // 15000 = 300M pixels is refused here.
  if (static_cast<uint64_t>(plan.width) * static_cast<uint64_t>(plan.height) > pixelLimit.load()) return false;
  DecodePass pass(plan.peakBytes, stop);
  // Stop is checked again after a possibly long wait, so a cancelled load never starts decoding.
  if (!pass.entered() || stop.stop_requested()) return false;
  if (auto hook = DecodeGate::shared().decodesHook()) hook(plan.peakBytes);
  if (!decoding::decode(bytes, size, plan, d.rgba, stop)) return false;
  d.width = plan.keptWidth;
  d.height = plan.keptHeight;
  // Marks the image as smaller than the file's own size when the plan reduced it to cover
  // `pixels`.
  d.reduced = plan.keptWidth != plan.width || plan.keptHeight != plan.height;
  return true;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Empty both for a missing file and for an empty one; callers treat both as failure.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lets the accessors return a reference to "" when there is no data.
std::string emptyText;

}  // namespace

Image Image::named(const std::string& name) {
  Image img;
  if (name.empty()) return img;
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache().find(name);
    // A cache hit shares the same Data, so repeated lookups compare equal.
    if (it != cache().end()) {
      img.data_ = it->second;
      return img;
    }
  }
  auto d = std::make_shared<Data>();
  d->name = name;
  const std::string dir = sys::Bundle::main().resourceDir();
  std::vector<std::pair<std::string, double>> candidates;
  auto ext = std::filesystem::path(name).extension().string();
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
    auto stem = name.substr(0, name.size() - ext.size());
    candidates = {{stem + "@2x" + ext, 2}, {name, 1}};
  } else {
    candidates = {{name + "@2x.png", 2}, {name + ".png", 1}, {name + "@2x.jpg", 2}, {name + ".jpg", 1}, {name, 1}};
  }
  bool found = false;
  if (!dir.empty()) {
    for (auto& [file, scale] : candidates) {
      auto path = (std::filesystem::path(dir) / file).string();
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      auto bytes = readFile(path);
      // Decoded whole, with no pixel target and no stop. A file that fails to decode falls through
      // to the next candidate.
      if (!bytes.empty() && decode(bytes.data(), bytes.size(), *d)) {
        d->path = path;
        d->scale = scale;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // A grey square that keeps the name.
    d->placeholder = true;
    d->width = d->height = 16;
    // Every byte is 0x80, alpha included.
    d->rgba.assign(16 * 16 * 4, 0x80);
  }
  std::lock_guard<std::mutex> lock(cacheMutex);
  // The decode above ran without the lock. If another thread cached this name first, emplace keeps
  // that entry and both callers share it. A placeholder is cached too, so a missing resource is
  // not searched for again until clearCache.
  auto [it, inserted] = cache().emplace(name, d);
  img.data_ = it->second;
  return img;
}

void Image::setMaxPixels(uint64_t pixels) { pixelLimit = pixels; }

uint64_t Image::maxPixels() { return pixelLimit.load(); }

void Image::setDecodeBytes(size_t bytes) { DecodeGate::shared().limit = bytes; }

size_t Image::decodeBytes() { return DecodeGate::shared().limit.load(); }

void Image::setDecodeHooks(DecodeHooks hooks) { DecodeGate::shared().setHooks(std::move(hooks)); }

void Image::setKeptBytes(size_t bytes, std::function<void(size_t)> makeRoom) {
  DecodeGate::shared().setKept(bytes, std::move(makeRoom));
}

size_t Image::decodingBytes() { return DecodeGate::shared().inFlight(); }

size_t Image::decodeBytesFor(const std::vector<uint8_t>& bytes, Size pixels) {
  decoding::Plan plan;
  return decoding::plan(bytes.data(), bytes.size(), pixels, plan) ? plan.peakBytes : 0;
}

std::pair<int, int> Image::headerPixelSize(const std::string& path) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n)) return {0, 0};
  return {w, h};
}

Image Image::fromFile(const std::string& path) { return fromFile(path, Size{}); }

Image Image::fromFile(const std::string& path, Size pixels) { return fromFile(path, pixels, {}); }

Image Image::fromFile(const std::string& path, Size pixels, std::stop_token stop, const std::string& name) {
  auto bytes = readFile(path);
  Image img;
  if (bytes.empty()) return img;
  auto d = std::make_shared<Data>();
  if (!decode(bytes.data(), bytes.size(), *d, pixels, std::move(stop))) return img;
  d->path = path;
  d->name = name;
  img.data_ = d;
  return img;
}

Image Image::fromData(const std::vector<uint8_t>& bytes, const std::string& name) {
  return fromData(bytes, name, Size{});
}

Image Image::fromData(const std::vector<uint8_t>& bytes, const std::string& name, Size pixels) {
  return fromData(bytes.data(), bytes.size(), name, pixels, {});
}

Image Image::fromData(const uint8_t* bytes, size_t size, const std::string& name, Size pixels, std::stop_token stop) {
  Image img;
  if (!bytes || size == 0) return img;
  auto d = std::make_shared<Data>();
  if (!decode(bytes, size, *d, pixels, std::move(stop))) return img;
  d->name = name;
  img.data_ = d;
  return img;
}

Image Image::fromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name) {
  Image img;
  // The buffer must be exactly width × height × 4 bytes. Anything else, or a negative side, gives
  // no image.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return img;
  auto d = std::make_shared<Data>();
  d->width = width;
  d->height = height;
  d->rgba = std::move(rgba);
  d->name = name;
  img.data_ = d;
  return img;
}

Image Image::emptyImage() {
  // Built once, so every emptyImage shares one Data and compares equal.
  static const auto d = [] {
    auto e = std::make_shared<Data>();
    e->empty = true;
    return e;
  }();
  Image img;
  img.data_ = d;
  return img;
}

const std::string& Image::name() const { return data_ ? data_->name : emptyText; }
const std::string& Image::path() const { return data_ ? data_->path : emptyText; }
bool Image::isPlaceholder() const { return data_ && data_->placeholder; }
bool Image::isEmptyImage() const { return data_ && data_->empty; }
Size Image::size() const {
  if (!data_) return {};
  // Points, not pixels. A 64-pixel-wide @2x resource is 32 points wide.
  return {data_->width / data_->scale, data_->height / data_->scale};
}
double Image::scale() const { return data_ ? data_->scale : 1; }
int Image::pixelWidth() const { return data_ ? data_->width : 0; }
int Image::pixelHeight() const { return data_ ? data_->height : 0; }
const std::vector<uint8_t>& Image::rgba() const {
  static const std::vector<uint8_t> none;
  return data_ ? data_->rgba : none;
}

size_t Image::byteCount() const { return data_ ? data_->rgba.size() : 0; }

bool Image::isReduced() const { return data_ && data_->reduced; }

Image Image::reducedToCover(Size pixels) const {
  // Placeholders and the empty image are returned unchanged.
  if (!data_ || data_->placeholder || data_->empty) return *this;
  const auto [tw, th] = coverSize(data_->width, data_->height, pixels);
  if (tw == data_->width && th == data_->height) return *this;
  auto d = std::make_shared<Data>();
  d->name = data_->name;
  d->path = data_->path;
  d->width = tw;
  d->height = th;
  // The reduced copy is at scale 1, so its size() in points equals its pixel count even when the
  // source was @2x.
  d->scale = 1;
  d->reduced = true;
  d->rgba = decoding::reduced(data_->rgba.data(), data_->width, data_->height, tw, th);
  // Copying *this first carries the alwaysOriginal flag over to the new Data.
  Image img = *this;
  img.data_ = d;
  return img;
}

Image Image::scaledTo(Size size) const {
  int w = static_cast<int>(std::lround(size.width));
  int h = static_cast<int>(std::lround(size.height));
  // Returns no image, not the empty image, for no data or a target that rounds to zero or less.
  if (!data_ || w <= 0 || h <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
  const int sw = data_->width, sh = data_->height;
  if (sw > 0 && sh > 0) {
    // Nearest sample at each target pixel's centre: a plain stretch.
    for (int y = 0; y < h; ++y) {
      // Samples the source at each target pixel's centre. Shrinking 4 columns to 2 picks source
      // columns 1 and 3. The clamp to the last row guards against rounding up at the edge.
      int syy = std::min(sh - 1, static_cast<int>((y + 0.5) * sh / h));
      for (int x = 0; x < w; ++x) {
        int sxx = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / w));
        std::copy_n(&data_->rgba[(static_cast<size_t>(syy) * sw + sxx) * 4], 4,
                    &out[(static_cast<size_t>(y) * w + x) * 4]);
      }
    }
  }
  // fromPixels makes a new image, so alwaysOriginal is not carried over.
  return fromPixels(w, h, std::move(out), data_->name);
}

std::vector<uint8_t> Image::jpegData(double quality) const {
  std::vector<uint8_t> out;
  if (!data_ || data_->width <= 0 || data_->height <= 0) return out;
  // Quality 0.5 becomes 50. Values outside 0..1 are clamped, and 0 is raised to 1.
  int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  if (q < 1) q = 1;
  stbi_write_jpg_to_func(
      [](void* ctx, void* bytes, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<uint8_t*>(bytes);
        v->insert(v->end(), p, p + size);
      },
      &out, data_->width, data_->height, 4, data_->rgba.data(), q);
  return out;
}

std::string Image::text() const {
  if (!data_) return "none";
  if (data_->empty) return "empty";
  // Falls back in order: name, file name, then the pixel size, such as "16x16".
  if (!data_->name.empty()) return data_->name;
  if (!data_->path.empty()) return std::filesystem::path(data_->path).filename().string();
  return std::to_string(data_->width) + "x" + std::to_string(data_->height);
}

void Image::clearCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  // Images already handed out keep their Data. Only later named() calls read the files again.
  cache().clear();
}

}  // namespace ui
