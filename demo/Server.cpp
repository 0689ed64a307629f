/*
 * Runs a cpp-httplib server on a background thread and turns its requests into Server::Request
 * values for the registered handlers. Calls below /index.php/ go through callRoute into handle,
 * which picks the signing token and checks mk. handle then lets received and answerFirst see the
 * request and dispatches by exact path. Other GETs go to the handler with the longest matching
 * prefix. The handler tables, tokens and check flag share mutex_, which is held only while they
 * are read or changed, never while a handler runs; the constructor binds and starts listening, and
 * stop or the destructor shuts the server down and joins its thread.
 */
#include "demo/Server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "logic/core/Config.h"
#include "logic/core/net/Encryption.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"

namespace demo {

// Keeps the httplib server type out of the header.
struct Server::Impl {
  httplib::Server server;
};

namespace {

// Stripped from call paths, so handlers see "app/cart/add".
constexpr const char* kCallPrefix = "/index.php/";

// Splits on & and =, percent-decoding both halves. A pair without = keeps its key with an empty
// value, empty pairs are skipped, and a repeated key keeps its last value. The <= bound reads the
// pair after the last &; e.g. "a=1&&b" gives {a:"1", b:""}.
std::map<std::string, std::string> parseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  size_t pos = 0;
  while (pos <= body.size()) {
    size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(pos, end - pos);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string key = sys::percentDecode(pair.substr(0, eq));
      std::string value = eq == std::string_view::npos ? std::string() : sys::percentDecode(pair.substr(eq + 1));
      fields[key] = value;
    }
    pos = end + 1;
  }
  return fields;
}

// The server's worker queue, counting the connections handed to it (one task per accepted one).
class CountingQueue : public httplib::TaskQueue {
 public:
  // count_ refers to the server's connections_ and rises by one for each task handed to the inner
  // pool of CPPHTTPLIB_THREAD_POOL_COUNT workers.
  explicit CountingQueue(std::atomic<int>& count)
      : count_(count), inner_(std::make_unique<httplib::ThreadPool>(CPPHTTPLIB_THREAD_POOL_COUNT)) {}
  void enqueue(std::function<void()> fn) override {
    ++count_;
    inner_->enqueue(std::move(fn));
  }
  void shutdown() override { inner_->shutdown(); }

 private:
  std::atomic<int>& count_;
  std::unique_ptr<httplib::TaskQueue> inner_;
};

// A prefix longer than s compares unequal, so the answer is false.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

void applyResponse(const Server::Response& r, httplib::Response& res) {
  res.status = r.status;
  for (const auto& [name, value] : r.headers) res.set_header(name, value);
  res.set_content(r.body, r.contentType.c_str());
}

}  // namespace

// Compares names case-insensitively and returns the first match in multimap order. An absent
// header gives empty text, the same as a header with an empty value.
std::string Server::Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (k.size() == name.size() &&
        std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return v;
  }
  return "";
}

Server::Response::Response(const Value& json) : body(json.dump()) {}

Server::Response Server::Response::raw(int status, std::string body, std::string contentType) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

// std::map iterates in key order, which supplies the sorting, and mk is skipped so the signature
// does not cover itself. Example: {b:"2", a:"1"} with token T joins "a1b2T", appends the sign
// word, upper-cases the text and hashes it.
std::string Server::expectedSignature(const std::map<std::string, std::string>& fields, const std::string& token) {
  std::string text;
  for (const auto& [key, value] : fields) {
    if (key == "mk") continue;
    text += key;
    text += value;
  }
  text += token;
  text += core::Config::shared().signWord();
  return core::md5Hex(sys::upperCased(text));
}

Server::Server(Options options) : impl_(std::make_unique<Impl>()), keepAlive_(options.keepAlive) {
  auto& server = impl_->server;
  // Each task queue the server creates counts into connections_.
  server.new_task_queue = [this] { return new CountingQueue(connections_); };
  server.set_tcp_nodelay(true);
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  // By default one request per connection: no idle kept-alive connection can hold up stop(). The
  // time-out is how long a connection may wait for its (next) request; at 0 a busy machine saw
  // requests dropped unanswered.
  server.set_keep_alive_max_count(keepAlive_ ? 100000 : 1);
  server.set_keep_alive_timeout(5);

  auto callRoute = [this](const httplib::Request& req, httplib::Response& res) {
    Request request;
    request.method = req.method;
    request.target = req.target;
    request.remotePort = req.remote_port;
    // The route patterns guarantee the prefix, so the path starts right after it.
    request.path = req.path.substr(std::char_traits<char>::length(kCallPrefix));
    request.body = req.body;
    for (const auto& [k, v] : req.headers) request.headers.emplace(k, v);
    // Query parameters go in first; multipart or POST form fields with the same key overwrite
    // them.
    for (const auto& [k, v] : req.params) request.fields[k] = v;
    if (req.is_multipart_form_data()) {
      for (const auto& [name, file] : req.files) {
        // Multipart parts without a file name are plain fields, not uploads.
        if (file.filename.empty()) {
          request.fields[file.name] = file.content;
        } else {
          request.parts.push_back(Part{file.name, file.filename, file.content_type, file.content});
        }
      }
    } else if (req.method == "POST") {
      for (auto& [k, v] : parseForm(req.body)) request.fields[k] = v;
    }
    Response response = handle(request);
    if (response.status < 0) {
      // Reset: the headers go out, then the connection is dropped before the body.
      res.status = 200;
      // The promised one-byte body never comes, because the provider returns false at once.
      res.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    applyResponse(response, res);
  };
  server.Post(R"(/index\.php/.*)", callRoute);
  server.Get(R"(/index\.php/.*)", callRoute);
  server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Request request;
    request.method = req.method;
    request.target = req.target;
    request.remotePort = req.remote_port;
    request.path = req.path;
    for (const auto& [k, v] : req.headers) request.headers.emplace(k, v);
    for (const auto& [k, v] : req.params) request.fields[k] = v;
    received(request);
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // >= lets a later registration with an equally long prefix win over an earlier one.
      size_t best = 0;
      for (const auto& [prefix, h] : getHandlers_) {
        if (startsWith(req.path, prefix) && prefix.size() >= best) {
          best = prefix.size();
          handler = h;
        }
      }
    }
    if (!handler) {
      res.status = 404;
      return;
    }
    // These GETs get no signature check; only answerFirst, with call false, can take the handler's
    // place.
    auto first = answerFirst(request, false);
    applyResponse(first ? *first : handler(request), res);
  });

  // Binds the loopback address only, on a port the system chooses. On failure no thread is started
  // and port_ stays non-positive.
  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    sys::log("demo back end: could not bind a port on 127.0.0.1");
    return;
  }
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  // Polls every millisecond, for about five seconds at most, until the server is listening.
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The qualified call runs Server's own stop, since a derived override cannot run once the derived
// part is destroyed.
Server::~Server() { Server::stop(); }

void Server::stop() {
  // The client's idle connections would otherwise keep their server threads waiting.
  if (keepAlive_) sys::HttpClient::closeIdleConnections();
  impl_->server.stop();
  // The joinable check covers a failed bind, where no thread was started.
  if (thread_.joinable()) thread_.join();
}

std::string Server::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string Server::baseUrl() const { return "http://" + host() + "/index.php"; }

void Server::on(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[path] = std::move(handler);
}

// The answer is captured by value, so every call returns the same JSON.
void Server::answer(const std::string& path, const Value& answer) {
  on(path, [answer](const Request&) { return Response(answer); });
}

// The handler is copied out under the lock, so the caller can wrap it while other requests run.
Server::Handler Server::handlerFor(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = handlers_.find(path);
  return it == handlers_.end() ? Handler() : it->second;
}

void Server::onGet(const std::string& prefix, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  getHandlers_.emplace_back(prefix, std::move(handler));
}

// Goes straight to httplib; mutex_ is not involved.
void Server::serveFiles(const std::string& prefix, const std::string& dir) {
  impl_->server.set_mount_point(prefix, dir);
}

void Server::setCheckSignature(bool check) {
  std::lock_guard<std::mutex> lock(mutex_);
  checkSignature_ = check;
}

void Server::setToken(const std::string& userId, const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  tokens_[userId] = token;
}

void Server::setAssumedToken(std::optional<std::string> token) {
  std::lock_guard<std::mutex> lock(mutex_);
  assumedToken_ = std::move(token);
}

// Token order: the stored token for a known user_id, else the request's own token, else
// assumedToken_, else empty. signatureValid is set even when checking is off, so handlers can
// still read it.
Server::Response Server::handle(Request& request) {
  bool check = true;
  std::string token;
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    check = checkSignature_;
    auto userId = request.fields.find("user_id");
    auto ownToken = request.fields.find("token");
    if (userId != request.fields.end() && tokens_.count(userId->second)) {
      token = tokens_[userId->second];
    } else if (ownToken != request.fields.end()) {
      token = ownToken->second;
    } else if (assumedToken_) {
      token = *assumedToken_;
    }
    auto mk = request.fields.find("mk");
    request.signatureValid = mk != request.fields.end() && mk->second == expectedSignature(request.fields, token);
    // The handler is copied under the lock, so it runs without mutex_ held and a concurrent on()
    // cannot change it mid-call.
    if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = it->second;
  }
  received(request);
  // answerFirst comes before the signature refusal and the 404, so an override also answers
  // unsigned or unknown calls.
  if (auto first = answerFirst(request, true)) return *first;
  // The refusal is a JSON answer with status 200, not an HTTP error.
  if (check && !request.signatureValid) return Value{{"code", 0}, {"msg", "Hacker!"}};
  // Only a request that passes the signature step, or runs with checking off, can reach the 404
  // for an unknown path.
  if (!handler) return Response::raw(404, Value{{"code", 0}, {"msg", "no such call"}}.dump(), "application/json");
  return handler(request);
}

}  // namespace demo
