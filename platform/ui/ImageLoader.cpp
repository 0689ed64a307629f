/*
 * Loads remote images into image views through a memory cache, a disk cache and a fetcher,
 * decoding on a worker lane and showing the result on the main run loop. load records the request
 * in the view's associated storage with a fresh token; decodeLater and show compare that token, so
 * a later load or cancel, which writes 0, stops a stale result from reaching the view, though the
 * decoded picture is still remembered. The memory cache is a map whose entries hold iterators into
 * recent_, an LRU list of URLs; memoryBytes_ sums their pixel bytes, and tellDecoders passes that
 * total to Image after each change.
 */
#include "platform/ui/ImageLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workers.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace ui {

namespace {

constexpr const char* kURLKey = "imageURL";
constexpr const char* kPlaceholderKey = "placeholderName";
constexpr const char* kTokenKey = "imageLoadToken";
constexpr const char* kShownKey = "imageLoadShown";
constexpr long kImageRedirects = 5;

// Empty when the key is missing or holds anything other than a std::string.
std::string textAt(const ImageView& view, const char* key) {
  const std::any* a = view.findAssociated(key);
  if (!a) return "";
  const std::string* s = std::any_cast<std::string>(a);
  return s ? *s : "";
}

// 0 means nothing pending: tokens start at 1, and cancel and show write 0.
uint64_t tokenOf(const ImageView& view) {
  const std::any* a = view.findAssociated(kTokenKey);
  const uint64_t* t = a ? std::any_cast<uint64_t>(a) : nullptr;
  return t ? *t : 0;
}

// Decodes run on their own lane of the workers, two at a time: back-end answers never wait
// behind them.
sys::Workers::Lane pictureLane() {
  // Made once, on first use, so every decode goes to the same lane.
  static const sys::Workers::Lane lane = sys::Workers::shared().addLane(2);
  return lane;
}

// Written aside, then renamed: a reader never sees half a file.
void writeFile(const std::string& dir, const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return;
  }
  std::filesystem::rename(tmp, path, ec);
  // A failed write or rename leaves no cache file; load then finds nothing on disk and fetches
  // again.
  if (ec) std::filesystem::remove(tmp, ec);
}

// 64-bit FNV-1a of the address, as the cache file name.
std::string cacheName(const std::string& url) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[24];
  // Always sixteen zero-padded hex digits, so names have one length; buf holds them and the
  // terminator.
  snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Points to pixels; no size stands for the screen's.
Size atScreenScale(Size points) {
  // A zero or negative side means the view has no size yet. Otherwise 100x50 points at scale 2
  // come out as 200x100 pixels.
  if (points.width <= 0 || points.height <= 0) points = Screen::mainBounds().size;
  return {points.width * Screen::scale(), points.height * Screen::scale()};
}

}  // namespace

ImageLoader& ImageLoader::shared() {
  static ImageLoader loader;
  return loader;
}

ImageLoader::ImageLoader() {
  resetFetcher();
  // Decodes share the budget with the kept pictures: one that needs room has some dropped, on
  // the main thread, where the cache lives.
  Image::setKeptBytes(
      0, [](size_t keep) { sys::RunLoop::main().post([keep] { ImageLoader::shared().trimAndTell(keep); }); });
}

void ImageLoader::resetFetcher() {
  // Fetched on the HTTP engine beside the back-end calls, so the exit cancels a fetch at once.
  fetcher_ = [this](const std::string& url, std::function<void(bool, std::string)> done) {
    // After shutdown `done` is never called, and the view keeps its placeholder.
    if (closed_) return;
    if (!client_) {
      // Made on the first fetch, and again after shutdown or reset has dropped it.
      client_ = sys::HttpClient::create();
      client_->setTimeout(kTimeoutSeconds);
      client_->setAcceptableContentTypes({});
      client_->setMaxRedirects(kImageRedirects);
    }
    // Set on every fetch, so setMaxBytes takes effect on an existing client too.
    client_->setMaxAnswerBytes(maxBytes_);
    // The moved-in callback is shared by the success and the error lambdas, which keeps both of
    // them copyable.
    auto shared = std::make_shared<std::function<void(bool, std::string)>>(std::move(done));
    client_->GETData(
        url, [shared](std::string bytes) { (*shared)(true, std::move(bytes)); },
        [shared](const sys::HttpError&) { (*shared)(false, ""); });
  };
}

int ImageLoader::fetchesInFlight() const { return client_ ? client_->callsInFlight() : 0; }

void ImageLoader::shutdown() {
  // closed_ also makes decodeLater return, so bytes already fetched are not decoded.
  closed_ = true;
  if (client_) client_->cancel();
  client_.reset();
}

void ImageLoader::reset() {
  if (client_) client_->cancel();
  client_.reset();
  closed_ = false;
  clearMemoryCache();
  fetches_ = 0;
  maxBytes_ = kDefaultMaxBytes;
  memoryBudget_ = kDefaultMemoryBudget;
  // Puts back the HTTP fetcher, replacing any set with setFetcher.
  resetFetcher();
}

std::string ImageLoader::requestedURL(const ImageView& view) { return textAt(view, kURLKey); }
std::string ImageLoader::placeholderName(const ImageView& view) { return textAt(view, kPlaceholderKey); }

std::string ImageLoader::diskCacheDir() const { return sys::Paths::cachesDir() + "/images"; }

std::string ImageLoader::diskPath(const std::string& url) const { return diskCacheDir() + "/" + cacheName(url); }

void ImageLoader::clearDiskCache() {
  std::error_code ec;
  std::filesystem::remove_all(diskCacheDir(), ec);
}

void ImageLoader::clearMemoryCache() {
  memory_.clear();
  recent_.clear();
  memoryBytes_ = 0;
  tellDecoders();
}

void ImageLoader::setMemoryBudget(size_t bytes) {
  memoryBudget_ = bytes;
  trimTo(memoryBudget_);
  tellDecoders();
}

void ImageLoader::tellDecoders() { Image::setKeptBytes(memoryBytes_); }

void ImageLoader::trimAndTell(size_t keep) {
  trimTo(keep);
  tellDecoders();
}

Size ImageLoader::pixelsFor(const ImageView& view) { return atScreenScale(view.bounds().size); }

void ImageLoader::forget(const std::string& url) {
  auto it = memory_.find(url);
  if (it == memory_.end()) return;
  // Subtracts the entry's own byteCount, the same amount remember added.
  memoryBytes_ -= it->second.image.byteCount();
  recent_.erase(it->second.recent);
  memory_.erase(it);
}

// Drops from the back of recent_, the least recently used; stops on an empty list even if
// memoryBytes_ is still above `bytes`.
void ImageLoader::trimTo(size_t bytes) {
  while (memoryBytes_ > bytes && !recent_.empty()) forget(recent_.back());
}

void ImageLoader::remember(const std::string& url, const Image& image) {
  // Forgotten first, so a URL remembered again is neither counted twice nor left in recent_ twice.
  forget(url);
  // What the decodes under way hold is not the cache's to use.
  const size_t decoding = Image::decodingBytes();
  // room is 0 rather than a wrapped value when decodes hold more than the budget. With a budget of
  // 100 MB and 30 MB decoding, room is 70 MB, and a 20 MB picture first trims the cache to 50 MB.
  const size_t room = memoryBudget_ > decoding ? memoryBudget_ - decoding : 0;
  const size_t bytes = image.byteCount();
  if (bytes <= room) {
    trimTo(room - bytes);
    recent_.push_front(url);
    memory_[url] = Kept{image, recent_.begin()};
    memoryBytes_ += bytes;
  } else {
    // Too large to keep, yet the cache still shrinks to the room, leaving the bytes to the
    // decodes; show still puts the picture on its view.
    trimTo(room);
  }
  tellDecoders();
}

Image ImageLoader::recall(const std::string& url, Size pixels) {
  auto it = memory_.find(url);
  if (it == memory_.end()) return {};
  const Image& image = it->second.image;
  // A reduced picture serves a view it still covers; a larger view decodes it again.
  if (image.isReduced() && (image.pixelWidth() < pixels.width || image.pixelHeight() < pixels.height)) return {};
  // splice moves the node to the front without invalidating the iterator the map entry holds.
  recent_.splice(recent_.begin(), recent_, it->second.recent);
  return image;
}

void ImageLoader::cancel(ImageView& view) { view.associated(kTokenKey) = uint64_t{0}; }

void ImageLoader::load(const std::shared_ptr<ImageView>& view, const std::string& url,
                       const std::string& placeholderName) {
  if (!view) return;
  // Taken even when no fetch follows; only a real fetch or decode stores it on the view.
  uint64_t token = nextToken_++;
  view->associated(kURLKey) = url;
  view->associated(kPlaceholderKey) = placeholderName;
  // Cleared first, so a pending load on this view stops even when this call returns early on a
  // cache hit or an empty or unusable URL.
  view->associated(kTokenKey) = uint64_t{0};
  Image placeholder = placeholderName.empty() ? Image() : Image::named(placeholderName);

  if (Image kept = url.empty() ? Image() : recall(url, pixelsFor(*view)); !kept.isNull()) {
    view->setImage(kept);
    return;
  }
  view->setImage(placeholder);
  if (url.empty()) return;
  // Anything but a web address ("x", a bare path) would go out as a host name to look up.
  if (!URLRequest(url).isWebAddress()) {
    sys::logf("image loader: not a web address: %s", url.c_str());
    return;
  }
  view->associated(kTokenKey) = token;
  // Lets show see whether another image was set meanwhile: it replaces the image only while the
  // view still holds this one.
  view->associated(kShownKey) = placeholder;
  std::weak_ptr<ImageView> weak = view;
  std::error_code ec;
  // A disk hit is not a fetch; empty bytes tell decodeLater to read the file.
  if (std::filesystem::is_regular_file(diskPath(url), ec)) {
    decodeLater(weak, token, url, "");
    return;
  }
  // Counted before the fetcher runs, even when it returns at once after shutdown.
  ++fetches_;
  fetcher_(url, [this, weak, token, url](bool ok, std::string bytes) {
    if (!ok || bytes.empty()) {
      sys::logf("image loader: could not load %s", url.c_str());
      return;
    }
    decodeLater(weak, token, url, std::move(bytes));
  });
}

void ImageLoader::decodeLater(std::weak_ptr<ImageView> weak, uint64_t token, const std::string& url,
                              std::string fetched) {
  if (closed_) return;
  auto v = weak.lock();
  // Sized for the view as it is now; one gone or showing another address gets the screen's size.
  const Size pixels = v && tokenOf(*v) == token ? pixelsFor(*v) : atScreenScale({});
  // Released before queuing, so only the weak pointer travels with the job.
  v.reset();
  sys::Workers::shared().submitForMain(
      pictureLane(),
      [this, weak = std::move(weak), token, url, fetched = std::move(fetched), pixels, dir = diskCacheDir(),
       path = diskPath(url)](std::stop_token stop) -> std::function<void()> {
        Image image;
        if (fetched.empty()) {
          image = Image::fromFile(path, pixels, stop, url);
        } else {
          image = Image::fromData(reinterpret_cast<const uint8_t*>(fetched.data()), fetched.size(), url, pixels, stop);
          // Only bytes that decode are written, so a bad answer is never served from disk.
          if (!image.isNull()) writeFile(dir, path, fetched);
        }
        // A stopped job hands back no main-thread step, so show does not run for it.
        if (stop.stop_requested()) return nullptr;
        return [this, weak, token, url, image] { show(weak, token, url, image); };
      });
}

void ImageLoader::show(const std::weak_ptr<ImageView>& weak, uint64_t token, const std::string& url,
                       const Image& image) {
  if (image.isNull()) sys::logf("image loader: could not load %s", url.c_str());
  else remember(url, image);
  auto v = weak.lock();
  // A decoded picture is remembered even when its view is gone or has moved on.
  if (!v || tokenOf(*v) != token) return;  // gone, or asked for something else since
  v->associated(kTokenKey) = uint64_t{0};
  const std::any* shown = v->findAssociated(kShownKey);
  const Image* placeholder = shown ? std::any_cast<Image>(shown) : nullptr;
  if (!placeholder || !(v->image() == *placeholder)) return;  // an image was set meanwhile
  // A failed decode leaves the placeholder.
  if (!image.isNull()) v->setImage(image);
}

}  // namespace ui
