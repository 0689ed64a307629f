#pragma once
// Remote images for image views: the placeholder at once, then the image from the memory cache
// at once, or else from the disk cache (Paths::cachesDir()/images) or the network (the HTTP
// engine). Pictures are decoded on the workers, never on the main thread, and handed to their
// view on the main run loop; a view gone by then gets nothing. A failed load keeps the
// placeholder. A new load on the same view, or an image set on it meanwhile, cancels the
// pending one.
//
// A picture is decoded no larger than the view shows it: reduced, its aspect kept, to cover the
// view's size at the screen's scale (the screen's size when the view has none yet). The memory
// cache keeps decoded pictures within a budget of bytes, dropping the least recently used; the
// decodes under way share that budget (Image::setKeptBytes).
//
// The view keeps what was asked in its associated storage: "imageURL" and "placeholderName"
// (std::string), readable with requestedURL() and placeholderName().
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/ImageView.h"

namespace sys {
class HttpClient;
}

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
  // Fetches waiting for their answer now.
  int fetchesInFlight() const;
  void clearMemoryCache();
  void clearDiskCache();
  std::string diskCacheDir() const;
  // Tests replace the network (default: GETs on the HTTP engine).
  void setFetcher(Fetcher f) { fetcher_ = std::move(f); }
  void resetFetcher();
  // Ends the fetches for good, before the exit: those under way are cancelled and no new one
  // starts (the views keep their placeholders). The decodes end with the workers.
  void shutdown();
  // Forgets caches, counters and the fetcher.
  void reset();

  // Seconds before a fetch gives up.
  static constexpr long kTimeoutSeconds = 30;
  // Largest picture fetched; a longer one fails and keeps the placeholder.
  static constexpr size_t kDefaultMaxBytes = 4 * 1024 * 1024;
  void setMaxBytes(size_t bytes) { maxBytes_ = bytes; }
  size_t maxBytes() const { return maxBytes_; }
  // Most bytes of pixels the memory cache keeps; a picture larger than that is shown, not kept.
  static constexpr size_t kDefaultMemoryBudget = Image::kDefaultDecodeBytes;
  void setMemoryBudget(size_t bytes);
  size_t memoryBudget() const { return memoryBudget_; }
  // Bytes of pixels the memory cache holds now.
  size_t memoryBytes() const { return memoryBytes_; }
  // The pixels a picture for the view is decoded to cover: its size, else the screen's, at the
  // screen's scale.
  static Size pixelsFor(const ImageView& view);

 private:
  ImageLoader();
  struct Kept {
    Image image;
    std::list<std::string>::iterator recent;
  };
  // Into the memory cache, dropping the least recently used to stay within what the budget
  // leaves beside the decodes under way.
  void remember(const std::string& url, const Image& image);
  void tellDecoders();
  void trimAndTell(size_t keep);
  // Decodes on a worker (the fetched bytes, else the disk cache's), then shows it.
  void decodeLater(std::weak_ptr<ImageView> weak, uint64_t token, const std::string& url, std::string fetched);
  void show(const std::weak_ptr<ImageView>& weak, uint64_t token, const std::string& url, const Image& image);
  void forget(const std::string& url);
  void trimTo(size_t bytes);
  // A kept picture large enough for `pixels`, made the most recently used; none otherwise.
  Image recall(const std::string& url, Size pixels);
  std::string diskPath(const std::string& url) const;

  std::unordered_map<std::string, Kept> memory_;
  std::list<std::string> recent_;  // most recently used first
  size_t memoryBytes_ = 0;
  size_t memoryBudget_ = kDefaultMemoryBudget;
  Fetcher fetcher_;
  std::shared_ptr<sys::HttpClient> client_;
  bool closed_ = false;
  int fetches_ = 0;
  size_t maxBytes_ = kDefaultMaxBytes;
  uint64_t nextToken_ = 1;
};

}  // namespace ui
