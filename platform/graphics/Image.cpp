#include "platform/graphics/Image.h"

#include <stb_image.h>
#include <stb_image_resize.h>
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

namespace ui {

struct Image::Data {
  std::string name;
  std::string path;
  bool placeholder = false;
  bool empty = false;
  bool reduced = false;
  int width = 0;
  int height = 0;
  double scale = 1;
  std::vector<uint8_t> rgba;
};

namespace {

std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const Image::Data>>& cache() {
  static std::map<std::string, std::shared_ptr<const Image::Data>> c;
  return c;
}

std::atomic<uint64_t> pixelLimit{Image::kDefaultMaxPixels};

// The smallest size of the aspect of w x h that covers `pixels`, never larger than w x h.
std::pair<int, int> coverSize(int w, int h, Size pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 || w <= 0 || h <= 0) return {w, h};
  const double f = std::max(pixels.width / w, pixels.height / h);
  if (f >= 1) return {w, h};
  return {std::clamp(static_cast<int>(std::ceil(w * f - 1e-9)), 1, w),
          std::clamp(static_cast<int>(std::ceil(h * f - 1e-9)), 1, h)};
}

std::vector<uint8_t> resized(const uint8_t* px, int w, int h, int tw, int th, int channels = 4) {
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * channels);
  stbir_resize_uint8(px, w, h, 0, out.data(), tw, th, 0, channels);
  return out;
}

// RGB to RGBA, opaque.
std::vector<uint8_t> withAlpha(const uint8_t* rgb, size_t count) {
  std::vector<uint8_t> out(count * 4);
  for (size_t i = 0; i < count; ++i) {
    std::copy_n(rgb + i * 3, 3, &out[i * 4]);
    out[i * 4 + 3] = 255;
  }
  return out;
}

// Paces full decodes: the bytes they hold together stay within the limit, except one alone.
class DecodeGate {
 public:
  static DecodeGate& shared() {
    static DecodeGate* gate = new DecodeGate();  // decodes may run on any thread until exit
    return *gate;
  }
  std::atomic<size_t> limit{Image::kDefaultDecodeBytes};

  void acquire(size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto fits = [&] { return inFlight_ == 0 || inFlight_ + bytes <= limit.load(); };
    if (!fits()) {
      if (hooks_.waits) hooks_.waits();
      cv_.wait(lock, fits);
    }
    inFlight_ += bytes;
  }
  void release(size_t bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      inFlight_ -= bytes;
    }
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
  std::mutex mutex_;
  std::condition_variable cv_;
  size_t inFlight_ = 0;
  Image::DecodeHooks hooks_;
};

class DecodePass {
 public:
  explicit DecodePass(size_t bytes) : bytes_(bytes) { DecodeGate::shared().acquire(bytes_); }
  ~DecodePass() { DecodeGate::shared().release(bytes_); }
  DecodePass(const DecodePass&) = delete;
  DecodePass& operator=(const DecodePass&) = delete;

 private:
  size_t bytes_;
};

// Decodes to RGBA, reduced to cover `pixels` (zero: whole).
bool decode(const uint8_t* bytes, size_t size, Image::Data& d, Size pixels = {}) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) return false;
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > pixelLimit.load()) return false;
  const auto [tw, th] = coverSize(w, h, pixels);
  // A picture without alpha is decoded as RGB: a quarter less for the full decode.
  const int channels = (n == 2 || n == 4) ? 4 : 3;
  const size_t full = static_cast<size_t>(w) * h * channels, kept = static_cast<size_t>(tw) * th * 4;
  DecodePass pass(full + kept);
  unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, channels);
  if (!px) return false;
  if (auto hook = DecodeGate::shared().decodesHook()) hook(full + kept);
  d.width = tw;
  d.height = th;
  d.reduced = tw != w || th != h;
  const size_t count = static_cast<size_t>(tw) * th;
  if (channels == 4) d.rgba = d.reduced ? resized(px, w, h, tw, th) : std::vector<uint8_t>(px, px + full);
  else if (d.reduced) d.rgba = withAlpha(resized(px, w, h, tw, th, 3).data(), count);
  else d.rgba = withAlpha(px, count);
  stbi_image_free(px);
  return true;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string emptyText;

}  // namespace

Image Image::named(const std::string& name) {
  Image img;
  if (name.empty()) return img;
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache().find(name);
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
    d->rgba.assign(16 * 16 * 4, 0x80);
  }
  std::lock_guard<std::mutex> lock(cacheMutex);
  auto [it, inserted] = cache().emplace(name, d);
  img.data_ = it->second;
  return img;
}

void Image::setMaxPixels(uint64_t pixels) { pixelLimit = pixels; }

uint64_t Image::maxPixels() { return pixelLimit.load(); }

void Image::setDecodeBytes(size_t bytes) { DecodeGate::shared().limit = bytes; }

size_t Image::decodeBytes() { return DecodeGate::shared().limit.load(); }

void Image::setDecodeHooks(DecodeHooks hooks) { DecodeGate::shared().setHooks(std::move(hooks)); }

std::pair<int, int> Image::headerPixelSize(const std::string& path) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n)) return {0, 0};
  return {w, h};
}

Image Image::fromFile(const std::string& path) { return fromFile(path, Size{}); }

Image Image::fromFile(const std::string& path, Size pixels) {
  auto bytes = readFile(path);
  Image img;
  if (bytes.empty()) return img;
  auto d = std::make_shared<Data>();
  if (!decode(bytes.data(), bytes.size(), *d, pixels)) return img;
  d->path = path;
  img.data_ = d;
  return img;
}

Image Image::fromData(const std::vector<uint8_t>& bytes, const std::string& name) {
  return fromData(bytes, name, Size{});
}

Image Image::fromData(const std::vector<uint8_t>& bytes, const std::string& name, Size pixels) {
  Image img;
  if (bytes.empty()) return img;
  auto d = std::make_shared<Data>();
  if (!decode(bytes.data(), bytes.size(), *d, pixels)) return img;
  d->name = name;
  img.data_ = d;
  return img;
}

Image Image::fromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name) {
  Image img;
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
  if (!data_ || data_->placeholder || data_->empty) return *this;
  const auto [tw, th] = coverSize(data_->width, data_->height, pixels);
  if (tw == data_->width && th == data_->height) return *this;
  auto d = std::make_shared<Data>();
  d->name = data_->name;
  d->path = data_->path;
  d->width = tw;
  d->height = th;
  d->scale = 1;
  d->reduced = true;
  d->rgba = resized(data_->rgba.data(), data_->width, data_->height, tw, th);
  Image img = *this;
  img.data_ = d;
  return img;
}

Image Image::scaledTo(Size size) const {
  int w = static_cast<int>(std::lround(size.width));
  int h = static_cast<int>(std::lround(size.height));
  if (!data_ || w <= 0 || h <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
  const int sw = data_->width, sh = data_->height;
  if (sw > 0 && sh > 0) {
    // Nearest sample at each target pixel's centre: a plain stretch.
    for (int y = 0; y < h; ++y) {
      int syy = std::min(sh - 1, static_cast<int>((y + 0.5) * sh / h));
      for (int x = 0; x < w; ++x) {
        int sxx = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / w));
        std::copy_n(&data_->rgba[(static_cast<size_t>(syy) * sw + sxx) * 4], 4,
                    &out[(static_cast<size_t>(y) * w + x) * 4]);
      }
    }
  }
  return fromPixels(w, h, std::move(out), data_->name);
}

std::vector<uint8_t> Image::jpegData(double quality) const {
  std::vector<uint8_t> out;
  if (!data_ || data_->width <= 0 || data_->height <= 0) return out;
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
  if (!data_->name.empty()) return data_->name;
  if (!data_->path.empty()) return std::filesystem::path(data_->path).filename().string();
  return std::to_string(data_->width) + "x" + std::to_string(data_->height);
}

void Image::clearCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache().clear();
}

}  // namespace ui
