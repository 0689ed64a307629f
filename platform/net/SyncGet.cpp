/*
 * Runs one GET to completion on the calling thread with its own easy handle, which the unique_ptr
 * cleans up on every return.
 */
#include "platform/net/SyncGet.h"

#include <memory>

#include "platform/net/CurlSetup.h"

namespace sys {

SyncGetResult syncGet(const std::string& url, double timeoutSeconds, std::size_t maxBytes, long maxRedirects) {
  SyncGetResult result;
  initCurlOnce();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return result;
  CappedBody body{{}, maxBytes};
  setTransferOptions(curl.get(), url, &body, maxRedirects);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  // A failed transfer or a body over the cap returns ok false with status 0 and an empty body. The
  // time-out is in whole milliseconds, so 2.5 s gives 2500.
  if (curl_easy_perform(curl.get()) != CURLE_OK || body.tooLarge) return result;
  result.ok = true;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
  result.body = std::move(body.bytes);
  return result;
}

}  // namespace sys
