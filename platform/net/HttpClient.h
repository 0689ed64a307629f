#pragma once
// HTTP client over libcurl: one easy handle per call on a shared multi handle, which keeps
// connections alive for the next call to the same host. Calls are made on the main thread, which
// puts the request on the wire; the main run loop waits on the transfers' sockets while it sleeps,
// and a worker thread takes them over while the main thread is away from its run loop. Bodies
// over 8 KB are decoded on separate threads, so a large answer never holds up other transfers;
// every completion is delivered on the main run loop, and a large answer is freed off it. The
// time-out runs on the main run loop's clock, so tests move it with virtual time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace sys {

struct FilePart {
  std::string name;         // form field name ("img")
  std::string fileName;     // ".png"
  std::string contentType;  // "image/jpeg"
  std::string bytes;
};

// Why a call failed, with the client's description of it.
struct HttpError {
  enum class Kind {
    Transport,   // no answer: the connection failed or was lost
    TimedOut,    // no answer within the time-out
    HttpStatus,  // an answer with a status outside 2xx, or not the required one (`status`)
    TooLarge,    // a body over the size cap
    Malformed,   // an unacceptable content type, or a body that does not decode
  };
  Kind kind = Kind::Transport;
  int status = 0;
  std::string text;
};

class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  // Decoded answer: the JSON value, or null for an empty body. JSON nested deeper than
  // kMaxValueDepth arrives as a discarded value, never as the value itself. With rawResponse
  // set, the body as a UTF-8 text value.
  using Success = std::function<void(const Value& answer)>;
  using Failure = std::function<void(const HttpError& error)>;
  // The body as it came, whatever its content type (pictures).
  using DataSuccess = std::function<void(std::string bytes)>;

  static std::shared_ptr<HttpClient> create();

  // Seconds; 0 means the client default (60 s).
  void setTimeout(double seconds) { timeout_ = seconds; }
  double timeout() const { return timeout_; }
  // Content types accepted for a decoded answer; anything else is a failure.
  void setAcceptableContentTypes(std::set<std::string> types) {
    acceptable_ = std::make_shared<const std::set<std::string>>(std::move(types));
  }
  void setHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
  // Hand the body over undecoded, as text.
  void setRawResponse(bool raw) { raw_ = raw; }
  // Follow redirects only to the call's own scheme, host and port; one elsewhere fails the call
  // (Transport) before any connection is made there. Off by default: any http or https address.
  void setSameOriginRedirects(bool on) { sameOriginRedirects_ = on; }
  // The one status that is success (any other fails as HttpStatus); 0, the default: any 2xx.
  void setRequiredStatus(long status) { requiredStatus_ = status; }
  // Redirects followed at most (off the call's origin too, unless kept to it); default 10.
  void setMaxRedirects(long redirects) { maxRedirects_ = redirects; }
  // Largest body accepted; a longer one fails the call, before or while it arrives.
  static constexpr size_t kDefaultMaxAnswerBytes = 8 * 1024 * 1024;
  void setMaxAnswerBytes(size_t bytes) { maxAnswerBytes_ = bytes; }
  size_t maxAnswerBytes() const { return maxAnswerBytes_; }

  // application/x-www-form-urlencoded body, keys ascending (formEncode).
  void POST(const std::string& url, const Value& params, Success success, Failure failure);
  // multipart/form-data: field parts first (keys ascending), then the file parts, with the boundary
  // "Boundary+%08X%08X" of two random 32-bit values.
  void POSTMultipart(const std::string& url, const Value& params, std::vector<FilePart> files, Success success,
                     Failure failure);
  // GET with the parameters as the query (formEncode).
  void GET(const std::string& url, const Value& params, Success success, Failure failure);
  // GET of the address as it is, handing the body over undecoded.
  void GETData(const std::string& url, DataSuccess success, Failure failure);
  // Ends this client's calls still in flight: their connections close and their callbacks are
  // released without being called. Call on the main thread.
  void cancel();

  // Headers every client sends: Accept-Language and User-Agent built from Bundle and Device.
  static std::map<std::string, std::string> defaultHeaders();

  // Ends the client for good, before the exit: the callbacks still waiting are released uncalled
  // (with what they hold), the transfers end and the engine's and decoders' threads are joined,
  // so nothing reaches the main run loop afterwards. A call made later is dropped the same way.
  // Call on the main thread.
  static void shutdown();

  // Number of transfers in flight (all clients).
  static int inFlight();
  // This client's.
  int callsInFlight() const;
  // Closes kept-alive connections once no transfer is running, so a server can stop at once
  // (tests, before stopping a loopback server).
  static void closeIdleConnections();
  // Tests: runs on the decoding thread before each body over 8 KB is decoded, with the call's
  // address (a test can hold one call's decoding there). Empty to remove.
  static void setDecodeGateForTesting(std::function<void(const std::string& url)> gate);

 private:
  HttpClient();
  void start(const std::string& method, const std::string& url, std::string body, std::string contentType,
             Success success, Failure failure, DataSuccess data = nullptr);
  double timeout_ = 0;
  bool raw_ = false;
  long requiredStatus_ = 0;
  long maxRedirects_ = 10;
  bool sameOriginRedirects_ = false;
  size_t maxAnswerBytes_ = kDefaultMaxAnswerBytes;
  std::shared_ptr<const std::set<std::string>> acceptable_ = std::make_shared<const std::set<std::string>>(
      std::set<std::string>{"application/json", "text/json", "text/javascript"});
  std::map<std::string, std::string> headers_;
  std::vector<uint64_t> transfers_;  // ids of the calls started, for cancel()
};

// "k=v&..." with keys ascending; values in their text form (sys::textValue).
std::string formEncode(const Value& params);

}  // namespace sys
