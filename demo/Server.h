#pragma once
// The demo back end's server: cpp-httplib on 127.0.0.1, an ephemeral port, its own thread. Calls
// are POSTs (or GETs) below "/index.php/"; each has its "mk" checked as the real back end checks
// it, then is answered by the handler set for its path. Other GETs are answered by the handler of
// their longest path prefix (pages and pictures).
//
// Signature check: the fields except "mk", sorted by key, key and value text joined, then the
// token, then the shared word (core::Config::signWord()), upper-cased, MD5 as lower-case hex.
// The token is the one the back end knows for the request's "user_id" (setToken); without such an
// entry, the request's own "token" field; without that, assumedToken (a client that holds a token
// but no user id still signs with it); otherwise none. A mismatch, or no "mk", is answered
// {"code":0,"msg":"Hacker!"}.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Value.h"

namespace demo {

class Server {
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
    // A negative status drops the connection after the headers, with no body.
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Further header lines ("Location" of a redirect).
    std::vector<std::pair<std::string, std::string>> headers;
  };

  using Handler = std::function<Response(const Request&)>;

  struct Options {
    // Serve many requests on one connection; off: the server closes each connection after its
    // answer.
    bool keepAlive = false;
  };

  Server() : Server(Options{}) {}
  explicit Server(Options options);  // starts listening
  virtual ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Stops promptly.
  virtual void stop();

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
  // The handler set for a call path (empty when none), so that it can be wrapped.
  Handler handlerFor(const std::string& path) const;
  // GETs whose path starts with `prefix` ("/public/"), for pages and pictures.
  void onGet(const std::string& prefix, Handler handler);
  // Serves the files of `dir` under `prefix`.
  void serveFiles(const std::string& prefix, const std::string& dir);

  void setCheckSignature(bool check);
  void setToken(const std::string& userId, const std::string& token);
  void setAssumedToken(std::optional<std::string> token);

  // The signature the back end expects for these fields with this token.
  static std::string expectedSignature(const std::map<std::string, std::string>& fields, const std::string& token);

 protected:
  // Every request as received (calls with their signature checked), before it is answered.
  virtual void received(const Request&) {}
  // An answer that takes the place of the usual one (`call`: a call below "/index.php/", else
  // a GET with a handler); none by default.
  virtual std::optional<Response> answerFirst(const Request&, bool /*call*/) { return std::nullopt; }

 private:
  struct Impl;
  Response handle(Request& request);

  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
  bool keepAlive_ = false;
  std::atomic<int> connections_{0};

  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::pair<std::string, Handler>> getHandlers_;
  bool checkSignature_ = true;
  std::map<std::string, std::string> tokens_;
  std::optional<std::string> assumedToken_;
};

}  // namespace demo
