#pragma once
// One call's transfer as the HTTP engine runs it, and its libcurl handle. Included by the .cpp
// files of platform/net only.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/CurlSetup.h"
#include "platform/net/HttpClient.h"

namespace sys::http {

constexpr long kMaxRedirects = 10;

// What a finished transfer hands back to the main thread. An accepted body
// still waiting to be decoded sits in `body`.
struct Outcome {
  bool ok = false;
  Value answer;
  HttpError error;
  bool decode = false;
  bool raw = false;
  bool data = false;  // the body is handed over as it came
  std::string body;
};

// Easy handles of finished transfers, reset and kept for the next ones: setting one up costs more
// than resetting it. Kept for the whole process.
class EasyPool {
 public:
  static EasyPool& shared();
  CURL* take();
  void give(CURL* easy);

 private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  std::vector<CURL*> idle_;
};

// A request's header lines, shared by the transfers that send the same ones.
struct HeaderList {
  curl_slist* lines = nullptr;
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList();
};

// Everything libcurl needs for one transfer; the engine keeps it while it runs.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::shared_ptr<const HeaderList> headers;
  std::string url;
  std::string body;
  CappedBody answer;
  bool raw = false;
  bool data = false;
  long requiredStatus = 0;
  long maxRedirects = kMaxRedirects;
  std::shared_ptr<const std::set<std::string>> acceptable;
  bool post = false;
  // Redirects of a call kept to its origin ("scheme://host:port") are followed here rather than
  // by libcurl, so that one elsewhere is refused before anything connects there.
  bool sameOriginOnly = false;
  std::string origin;
  int redirects = 0;
  bool redirectedAway = false;

  ~Transfer();
};

// The handle's options for the transfer: its address, method, body, header lines and answer;
// TLS checked. libcurl follows its redirects, up to kMaxRedirects, unless the call is kept to its
// origin (see followRedirect).
void setUpHandle(Transfer& t);

// The header lines for a request with this content type and the client's own headers.
std::shared_ptr<const HeaderList> headerList(const std::string& contentType,
                                             const std::map<std::string, std::string>& extra);

inline std::string lowerCased(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace sys::http
