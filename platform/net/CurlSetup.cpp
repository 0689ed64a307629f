/*
 * Sets libcurl up for the platform's transfers: a process-wide init run at most once, and the
 * options each easy handle gets. Those options send the answer's body to appendCapped, which
 * collects it into a CappedBody and stops the transfer once the cap would be passed.
 */
#include "platform/net/CurlSetup.h"

#include <mutex>

namespace sys {

namespace {

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<CappedBody*>(user);
  const size_t n = size * count;
  // The total is checked before appending, so bytes never exceeds maxBytes. With maxBytes 10 and 8
  // bytes held, a 3-byte chunk is refused whole.
  if (body->bytes.size() + n > body->maxBytes) {
    body->tooLarge = true;
    return 0;  // answering less than was given stops the transfer
  }
  body->bytes.append(data, n);
  return n;
}

}  // namespace

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void setTransferOptions(CURL* easy, const std::string& url, CappedBody* body, long maxRedirects) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  if (maxRedirects > 0) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendCapped);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, body);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body->maxBytes));
}

}  // namespace sys
