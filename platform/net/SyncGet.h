#pragma once
// A blocking GET for the few callers that must wait for their answer on the calling thread.
// http(s) only, no redirects, a time-out and a cap on the body.
#include <cstddef>
#include <string>

namespace sys {

struct SyncGetResult {
  bool ok = false;   // the transfer completed (whatever the status)
  long status = 0;   // HTTP status
  std::string body;  // empty when the transfer failed or the body passed the cap
};

SyncGetResult syncGet(const std::string& url, double timeoutSeconds = 8, std::size_t maxBytes = 1 << 20);

}  // namespace sys
