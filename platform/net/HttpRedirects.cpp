/*
 * Works out a call's origin with libcurl's URL parser. For a call kept to that origin, it follows
 * each redirect itself on the same easy handle, either setting the handle up for the next request
 * or ending the transfer.
 */
#include "platform/net/HttpRedirects.h"

#include "platform/net/HttpTransfer.h"

namespace sys::http {

std::string originOf(const char* url) {
  CURLU* u = curl_url();
  std::string origin;
  char *scheme = nullptr, *host = nullptr, *port = nullptr;
  if (u && curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    origin = lowerCased(scheme) + "://" + lowerCased(host) + ":" + port;
  // curl_free and curl_url_cleanup accept null, so this cleanup runs whichever step failed.
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return origin;
}

bool followRedirect(Transfer& t, CURLcode& result) {
  if (!t.sameOriginOnly || result != CURLE_OK) return false;
  char* location = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
  const std::string next = location;
  // A Location with another scheme, host or port marks the transfer and ends it before anything
  // connects there.
  if (originOf(next.c_str()) != t.origin) {
    t.redirectedAway = true;
    return false;
  }
  if (t.redirects == kMaxRedirects) {
    result = CURLE_TOO_MANY_REDIRECTS;
    return false;
  }
  ++t.redirects;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_setopt(t.easy, CURLOPT_URL, next.c_str());
  if (t.post && status >= 301 && status <= 303) {
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    t.post = false;
  }
  // Drops the redirect answer's own body so the next request's answer starts empty.
  t.answer.bytes.clear();
  return true;
}

}  // namespace sys::http
