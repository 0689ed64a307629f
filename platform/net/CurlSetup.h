#pragma once
// libcurl set-up shared by the platform's transfers (HttpClient, syncGet). Included by .cpp
// files of platform/ only.
#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace sys {

// An answer's body, refused past `maxBytes`: the transfer then stops and `tooLarge` is set.
struct CappedBody {
  std::string bytes;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

// libcurl's process-wide set-up, once, before any handle is made.
void initCurlOnce();

// The options every transfer shares: the address, http and https only (redirects too, up to
// `maxRedirects`; 0 follows none), no signals, the body into `body` (which must outlive the
// transfer), and a declared length over the cap refused before any of the body arrives.
void setTransferOptions(CURL* easy, const std::string& url, CappedBody* body, long maxRedirects);

}  // namespace sys
