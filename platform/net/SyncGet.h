#pragma once
// A blocking GET for callers that must wait for their answer on the calling thread (a worker
// thread, or the few that block the main thread on purpose): http(s) only, a time-out, a cap on
// the body, and redirects followed only when asked for.
#include <cstddef>
#include <string>

namespace sys {

struct SyncGetResult {
  bool ok = false;   // the transfer completed (whatever the status)
  long status = 0;   // HTTP status
  std::string body;  // empty when the transfer failed or the body passed the cap
};

SyncGetResult syncGet(const std::string& url, double timeoutSeconds = 8, std::size_t maxBytes = 1 << 20,
                      long maxRedirects = 0);

}  // namespace sys
