#include "platform/ui/ImageLoader.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/SyncGet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace ui {

namespace {

constexpr const char* kURLKey = "imageURL";
constexpr const char* kPlaceholderKey = "placeholderName";
constexpr const char* kTokenKey = "imageLoadToken";
constexpr const char* kShownKey = "imageLoadShown";
constexpr int kWorkers = 4;
constexpr long kImageRedirects = 5;

std::string textAt(const ImageView& view, const char* key) {
  const std::any* a = view.findAssociated(key);
  if (!a) return "";
  const std::string* s = std::any_cast<std::string>(a);
  return s ? *s : "";
}

uint64_t tokenOf(const ImageView& view) {
  const std::any* a = view.findAssociated(kTokenKey);
  const uint64_t* t = a ? std::any_cast<uint64_t>(a) : nullptr;
  return t ? *t : 0;
}

// A few worker threads fetching with blocking GETs; results go back to the main run loop.
class FetchPool {
 public:
  using Done = std::function<void(bool, std::string)>;

  static FetchPool& shared() {
    static FetchPool* pool = new FetchPool();  // lives as long as its detached workers
    return *pool;
  }

  void fetch(const std::string& url, size_t maxBytes, Done done) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (closed_) return;
      sys::RunLoop::main().beginExternalWork();
      jobs_.push_back({url, maxBytes, std::move(done)});
      if (workers_ < kWorkers && idle_ == 0) {
        ++workers_;
        std::thread([this] { run(); }).detach();
      }
    }
    cv_.notify_one();
  }

  // Cuts the workers off from the main run loop for good: waiting fetches are dropped, and one
  // under way ends on its worker without reaching the loop.
  void close() {
    std::deque<Job> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    dropped.swap(jobs_);
  }

 private:
  struct Job {
    std::string url;
    size_t maxBytes = 0;
    Done done;
  };

  FetchPool() = default;

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        cv_.wait(lock, [this] { return !jobs_.empty(); });
        --idle_;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      sys::SyncGetResult got = sys::syncGet(job.url, ImageLoader::kTimeoutSeconds, job.maxBytes, kImageRedirects);
      const bool ok = got.ok && got.status >= 200 && got.status <= 299;
      if (!ok) got.body.clear();  // a failed answer's body is never used
      std::lock_guard<std::mutex> lock(mutex_);
      if (closed_) continue;
      sys::RunLoop::main().postEndingExternalWork(
          [done = std::move(job.done), ok, body = std::move(got.body)]() mutable { done(ok, std::move(body)); });
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  int workers_ = 0;
  int idle_ = 0;
  bool closed_ = false;
};

// 64-bit FNV-1a of the address, as the cache file name.
std::string cacheName(const std::string& url) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[24];
  snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Points to pixels; no size stands for the screen's.
Size atScreenScale(Size points) {
  if (points.width <= 0 || points.height <= 0) points = Screen::mainBounds().size;
  return {points.width * Screen::scale(), points.height * Screen::scale()};
}

}  // namespace

ImageLoader& ImageLoader::shared() {
  static ImageLoader loader;
  return loader;
}

ImageLoader::ImageLoader() { resetFetcher(); }

void ImageLoader::resetFetcher() {
  fetcher_ = [this](const std::string& url, std::function<void(bool, std::string)> done) {
    FetchPool::shared().fetch(url, maxBytes_, std::move(done));
  };
}

void ImageLoader::shutdown() { FetchPool::shared().close(); }

void ImageLoader::reset() {
  clearMemoryCache();
  fetches_ = 0;
  maxBytes_ = kDefaultMaxBytes;
  memoryBudget_ = kDefaultMemoryBudget;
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
}

void ImageLoader::setMemoryBudget(size_t bytes) {
  memoryBudget_ = bytes;
  trimTo(memoryBudget_);
}

Size ImageLoader::pixelsFor(const ImageView& view) { return atScreenScale(view.bounds().size); }

void ImageLoader::forget(const std::string& url) {
  auto it = memory_.find(url);
  if (it == memory_.end()) return;
  memoryBytes_ -= it->second.image.byteCount();
  recent_.erase(it->second.recent);
  memory_.erase(it);
}

void ImageLoader::trimTo(size_t bytes) {
  while (memoryBytes_ > bytes && !recent_.empty()) forget(recent_.back());
}

void ImageLoader::remember(const std::string& url, const Image& image) {
  forget(url);
  const size_t bytes = image.byteCount();
  if (bytes > memoryBudget_) return;
  trimTo(memoryBudget_ - bytes);
  recent_.push_front(url);
  memory_[url] = Kept{image, recent_.begin()};
  memoryBytes_ += bytes;
}

Image ImageLoader::recall(const std::string& url, Size pixels) {
  auto it = memory_.find(url);
  if (it == memory_.end()) return {};
  const Image& image = it->second.image;
  // A reduced picture serves a view it still covers; a larger view decodes it again.
  if (image.isReduced() && (image.pixelWidth() < pixels.width || image.pixelHeight() < pixels.height)) return {};
  recent_.splice(recent_.begin(), recent_, it->second.recent);
  return image;
}

void ImageLoader::store(const std::string& url, const Image& image, const std::string& bytes) {
  remember(url, image);
  std::error_code ec;
  std::filesystem::create_directories(diskCacheDir(), ec);
  std::string path = diskPath(url), tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

Image ImageLoader::fromDisk(const std::string& url, Size pixels) {
  std::ifstream in(diskPath(url), std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image image = Image::fromData(bytes, url, pixels);
  if (!image.isNull()) remember(url, image);
  return image;
}

void ImageLoader::cancel(ImageView& view) { view.associated(kTokenKey) = uint64_t{0}; }

void ImageLoader::load(const std::shared_ptr<ImageView>& view, const std::string& url,
                       const std::string& placeholderName) {
  if (!view) return;
  uint64_t token = nextToken_++;
  view->associated(kURLKey) = url;
  view->associated(kPlaceholderKey) = placeholderName;
  view->associated(kTokenKey) = uint64_t{0};
  Image placeholder = placeholderName.empty() ? Image() : Image::named(placeholderName);

  const Size pixels = pixelsFor(*view);
  if (Image kept = url.empty() ? Image() : recall(url, pixels); !kept.isNull()) {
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
  if (Image cached = fromDisk(url, pixels); !cached.isNull()) {
    view->setImage(cached);
    return;
  }
  view->associated(kTokenKey) = token;
  view->associated(kShownKey) = placeholder;
  ++fetches_;
  std::weak_ptr<ImageView> weak = view;
  fetcher_(url, [this, weak, token, url](bool ok, std::string bytes) {
    auto v = weak.lock();
    const bool waiting = v && tokenOf(*v) == token;
    // Sized for the view as it is now; one gone or showing another address gets the screen's size.
    const Size pixels = waiting ? pixelsFor(*v) : atScreenScale({});
    Image image;
    if (ok) image = Image::fromData(std::vector<uint8_t>(bytes.begin(), bytes.end()), url, pixels);
    if (!image.isNull()) store(url, image, bytes);
    else sys::logf("image loader: could not load %s", url.c_str());
    if (!waiting) return;  // the view asked for something else since
    v->associated(kTokenKey) = uint64_t{0};
    const std::any* shown = v->findAssociated(kShownKey);
    const Image* placeholder = shown ? std::any_cast<Image>(shown) : nullptr;
    if (!placeholder || !(v->image() == *placeholder)) return;  // an image was set meanwhile
    if (!image.isNull()) v->setImage(image);
  });
}

}  // namespace ui
