#pragma once
// Remote images for image views: the placeholder at once, then the image from the memory
// cache, the disk cache (Paths::cachesDir()/images) or the network (syncGet, off the main
// thread; the result comes back on the main run loop). A failed load keeps the placeholder. A
// new load on the same view, or an image set on it meanwhile, cancels the pending one.
//
// The view keeps what was asked in its associated storage: "imageURL" and "placeholderName"
// (std::string), readable with requestedURL() and placeholderName().
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {

class ImageLoader {
 public:
  // Fetches the bytes of an address; calls `done` on the main run loop with (ok, bytes).
  using Fetcher = std::function<void(const std::string& url, std::function<void(bool ok, std::string bytes)> done)>;

  static ImageLoader& shared();

  void load(const std::shared_ptr<ImageView>& view, const std::string& url, const std::string& placeholderName = "");
  // Stops the view's pending load (its image stays as it is).
  void cancel(ImageView& view);

  static std::string requestedURL(const ImageView& view);
  static std::string placeholderName(const ImageView& view);

  // Network fetches started so far (cache hits do not fetch).
  int fetchCount() const { return fetches_; }
  void clearMemoryCache() { memory_.clear(); }
  void clearDiskCache();
  std::string diskCacheDir() const;
  // Tests replace the network (default: syncGet on a few worker threads).
  void setFetcher(Fetcher f) { fetcher_ = std::move(f); }
  void resetFetcher();
  // Cuts the network fetches off from the main run loop for good, before the exit: waiting ones
  // are dropped and one under way ends on its worker thread without reaching the loop (its view
  // keeps the placeholder). The workers are not waited for: a fetch may take its whole time-out.
  void shutdown();
  // Forgets caches, counters and the fetcher.
  void reset();

  // Seconds before a fetch gives up.
  static constexpr long kTimeoutSeconds = 30;
  // Largest picture fetched; a longer one fails and keeps the placeholder.
  static constexpr size_t kDefaultMaxBytes = 4 * 1024 * 1024;
  void setMaxBytes(size_t bytes) { maxBytes_ = bytes; }
  size_t maxBytes() const { return maxBytes_; }

 private:
  ImageLoader();
  // Into the memory cache, which starts over once full.
  void remember(const std::string& url, const Image& image);
  void store(const std::string& url, const Image& image, const std::string& bytes);
  Image fromDisk(const std::string& url);
  std::string diskPath(const std::string& url) const;

  std::map<std::string, Image> memory_;
  Fetcher fetcher_;
  int fetches_ = 0;
  size_t maxBytes_ = kDefaultMaxBytes;
  uint64_t nextToken_ = 1;
};

}  // namespace ui
