#pragma once
// A loopback stand-in for the shop's back end: cpp-httplib on 127.0.0.1, an ephemeral port, its
// own thread. Calls are POSTs (or GETs) below "/index.php/"; each is recorded, its "mk" checked as
// the real back end checks it, then answered by the handler a test set for its path.
//
// Signature check: the fields except "mk", sorted by key, key and value text joined, then the
// token, then the shared word (core::Config::signWord()), upper-cased, MD5 as lower-case hex.
// The token is the one the back end knows for the request's "user_id" (setToken); without such an
// entry, the request's own "token" field; without that, assumedToken (a client that holds a token
// but no user id still signs with it); otherwise none. A mismatch, or no "mk", is answered
// {"code":0,"msg":"Hacker!"}.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Value.h"

namespace shoptest {

class FakeBackend {
 public:
  struct Part {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string bytes;
  };

  struct Request {
    std::string method;  // "POST" or "GET"
    std::string path;    // below "/index.php/" ("app/cart/add"), or the whole path for other GETs
    std::string target;  // the request line's target as sent
    std::map<std::string, std::string> fields;  // form fields (or query parameters); multipart field parts too
    std::vector<Part> parts;                    // multipart parts that carry a file name
    std::multimap<std::string, std::string> headers;
    std::string body;
    bool signatureValid = false;
    int remotePort = 0;  // the client's end of the connection
    std::string header(const std::string& name) const;
  };

  struct Response {
    Response() = default;
    // A JSON answer with status 200 and "application/json".
    Response(const Value& json);  // NOLINT: handlers return a Value directly
    static Response raw(int status, std::string body, std::string contentType);
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Further header lines ("Location" of a redirect).
    std::vector<std::pair<std::string, std::string>> headers;
  };

  using Handler = std::function<Response(const Request&)>;

  enum class Fault {
    None,
    Hang,              // no answer until the server stops
    Reset,             // the connection is closed with no answer
    ServerError,       // HTTP 500 with a JSON envelope
    EmptyBody,         // 200, "application/json", no bytes
    WrongContentType,  // 200, a JSON envelope as "text/xml"
    BrokenJson,        // 200, "application/json", not JSON
    JsonList,          // 200, a JSON list
    BareNumber,        // 200, the JSON number 1
  };

  struct Options {
    // Serve many requests on one connection; off: the server closes each connection after its
    // answer.
    bool keepAlive = false;
  };

  FakeBackend() : FakeBackend(Options{}) {}
  explicit FakeBackend(Options options);  // starts listening
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  // Stops promptly, also with requests hanging or delayed.
  void stop();

  int port() const { return port_; }
  // Connections accepted since the start.
  int connectionsAccepted() const { return connections_; }
  // "http://127.0.0.1:<port>/index.php"
  std::string baseUrl() const;
  // "127.0.0.1:<port>"
  std::string host() const;

  // Answers for a call path ("app/cart/add"). Unknown paths answer HTTP 404.
  void on(const std::string& path, Handler handler);
  // Always answers `answer` for the path.
  void answer(const std::string& path, const Value& answer);
  // The handler set for a call path (empty when none), so a test can wrap it.
  Handler handlerFor(const std::string& path) const;
  // GETs whose path starts with `prefix` ("/public/"), for pages and pictures.
  void onGet(const std::string& prefix, Handler handler);
  // Serves the files of `dir` under `prefix`.
  void serveFiles(const std::string& prefix, const std::string& dir);

  void setFault(const std::string& path, Fault fault);
  // Wall-clock delay before answering the path (a stop ends it early).
  void setDelay(const std::string& path, double seconds);

  // The next `count` requests to the path wait for release(path) before they are answered, so a
  // test decides when a late answer arrives; later requests are answered at once. A waiting
  // request is not work in flight for the main run loop: runUntilIdle() returns while it waits.
  // A stop answers it with HTTP 503. A page served by onGet is held by its path ("/page.html").
  void hold(const std::string& path, int count = 1);
  // Lets every waiting request of the path go (each then answers as usual); no more are held.
  void release(const std::string& path);
  // Requests of the path waiting to be released.
  int heldCount(const std::string& path) const;
  // Held requests of the path whose client closed the connection while they waited (they are
  // no longer held).
  int closedWhileHeld(const std::string& path) const;
  // Waits until `count` held requests of the path were closed by their client, at most
  // `seconds` of wall-clock time (the close comes from the client's thread). Answers whether
  // they were.
  bool waitClosedWhileHeld(const std::string& path, int count, double seconds);
  void clearFaults();

  void setCheckSignature(bool check);
  void setToken(const std::string& userId, const std::string& token);
  void setAssumedToken(std::optional<std::string> token);

  std::vector<Request> requests() const;
  std::vector<Request> requestsTo(const std::string& path) const;
  std::optional<Request> lastRequest() const;
  void clearRequests();

  // The signature the back end expects for these fields with this token.
  static std::string expectedSignature(const std::map<std::string, std::string>& fields, const std::string& token);

 private:
  struct Impl;
  Response handle(Request& request);
  // Sleeps up to `seconds` (forever when negative) or until stop; answers whether it was stopped.
  bool waitOrStop(double seconds);
  // Parks a request of a held path until it is released or the server stops; answers whether it
  // was the stop.
  bool waitWhileHeld(const std::string& path, int remotePort);
  // Lets the waiting requests of the path go (all paths when stopping); under mutex_.
  void releaseLocked(const std::string& path);

  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
  bool keepAlive_ = false;
  std::atomic<int> connections_{0};

  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  std::map<std::string, Handler> handlers_;
  std::vector<std::pair<std::string, Handler>> getHandlers_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, double> delays_;
  std::map<std::string, int> toHold_;         // requests still to be held, by path
  std::map<std::string, int> held_;           // requests waiting, by path
  std::map<std::string, uint64_t> releases_;  // release count, by path
  std::map<std::string, int> closedHeld_;     // held requests their client closed, by path
  bool checkSignature_ = true;
  std::map<std::string, std::string> tokens_;
  std::optional<std::string> assumedToken_;
  std::vector<Request> requests_;
};

}  // namespace shoptest
