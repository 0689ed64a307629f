/*
 * Recycles libcurl easy handles through a process-wide pool of up to eight, and points each handle
 * at its transfer's address, body, header lines and answer buffer. A Transfer gives its handle
 * back to the pool when destroyed, and a HeaderList frees its curl_slist once the last transfer
 * sharing it is gone.
 */
#include "platform/net/HttpTransfer.h"

namespace sys::http {

EasyPool& EasyPool::shared() {
  static auto* pool = new EasyPool();
  return *pool;
}

CURL* EasyPool::take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      CURL* easy = idle_.back();
      idle_.pop_back();
      return easy;
    }
  }
  return curl_easy_init();
}

void EasyPool::give(CURL* easy) {
  // Resetting before the handle enters the pool keeps the last transfer's options out of the next
  // one; a handle beyond the eight kept is cleaned up instead.
  curl_easy_reset(easy);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (idle_.size() < kKept) {
      idle_.push_back(easy);
      return;
    }
  }
  curl_easy_cleanup(easy);
}

HeaderList::~HeaderList() { curl_slist_free_all(lines); }

Transfer::~Transfer() {
  if (easy) EasyPool::shared().give(easy);
}

void setUpHandle(Transfer& t) {
  CURL* e = t.easy;
  // A call kept to its origin passes 0, leaving every redirect to followRedirect.
  setTransferOptions(e, t.url, &t.answer, t.sameOriginOnly ? 0 : t.maxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers->lines);
  if (t.post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // POSTFIELDS keeps a pointer rather than a copy, so t.body must stay unchanged while the
    // handle runs.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
}

}  // namespace sys::http
