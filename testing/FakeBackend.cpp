#include "testing/FakeBackend.h"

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
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"

namespace shoptest {

struct FakeBackend::Impl {
  httplib::Server server;
};

namespace {

constexpr const char* kCallPrefix = "/index.php/";

uint16_t portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return 0;
}

// The server's socket of the connection from `remotePort` to `localPort` (-1 when none): the
// server library does not hand it to handlers.
int connectionSocket(int localPort, int remotePort) {
  for (int fd = 0; fd < 4096; ++fd) {
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    if (portOf(local) != localPort) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    if (portOf(peer) == remotePort) return fd;
  }
  return -1;
}

// The client closed its end (a read would find the end of the stream).
bool peerClosed(int sock) {
  if (sock < 0) return false;
  char byte = 0;
  return recv(sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string formDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::map<std::string, std::string> parseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  size_t pos = 0;
  while (pos <= body.size()) {
    size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(pos, end - pos);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string key = formDecode(pair.substr(0, eq));
      std::string value = eq == std::string_view::npos ? std::string() : formDecode(pair.substr(eq + 1));
      fields[key] = value;
    }
    pos = end + 1;
  }
  return fields;
}

// The server's worker queue, counting the connections handed to it (one task per accepted one).
class CountingQueue : public httplib::TaskQueue {
 public:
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

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

void applyResponse(const FakeBackend::Response& r, httplib::Response& res) {
  res.status = r.status;
  for (const auto& [name, value] : r.headers) res.set_header(name, value);
  res.set_content(r.body, r.contentType.c_str());
}

}  // namespace

std::string FakeBackend::Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (k.size() == name.size() &&
        std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return v;
  }
  return "";
}

FakeBackend::Response::Response(const Value& json) : body(json.dump()) {}

FakeBackend::Response FakeBackend::Response::raw(int status, std::string body, std::string contentType) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

std::string FakeBackend::expectedSignature(const std::map<std::string, std::string>& fields, const std::string& token) {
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

FakeBackend::FakeBackend(Options options) : impl_(std::make_unique<Impl>()), keepAlive_(options.keepAlive) {
  auto& server = impl_->server;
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
    request.path = req.path.substr(std::char_traits<char>::length(kCallPrefix));
    request.body = req.body;
    for (const auto& [k, v] : req.headers) request.headers.emplace(k, v);
    for (const auto& [k, v] : req.params) request.fields[k] = v;
    if (req.is_multipart_form_data()) {
      for (const auto& [name, file] : req.files) {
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
    request.path = req.path;
    for (const auto& [k, v] : req.headers) request.headers.emplace(k, v);
    for (const auto& [k, v] : req.params) request.fields[k] = v;
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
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
    request.remotePort = req.remote_port;
    if (waitWhileHeld(request.path, request.remotePort)) {
      res.status = 503;
      return;
    }
    applyResponse(handler(request), res);
  });

  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    sys::log("fake back end: could not bind a port on 127.0.0.1");
    return;
  }
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBackend::~FakeBackend() { stop(); }

void FakeBackend::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    releaseLocked("");
    toHold_.clear();
  }
  stopCv_.notify_all();
  // The client's idle connections would otherwise keep their server threads waiting.
  if (keepAlive_) sys::HttpClient::closeIdleConnections();
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakeBackend::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string FakeBackend::baseUrl() const { return "http://" + host() + "/index.php"; }

void FakeBackend::on(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[path] = std::move(handler);
}

void FakeBackend::answer(const std::string& path, const Value& answer) {
  on(path, [answer](const Request&) { return Response(answer); });
}

FakeBackend::Handler FakeBackend::handlerFor(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = handlers_.find(path);
  return it == handlers_.end() ? Handler() : it->second;
}

void FakeBackend::onGet(const std::string& prefix, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  getHandlers_.emplace_back(prefix, std::move(handler));
}

void FakeBackend::serveFiles(const std::string& prefix, const std::string& dir) {
  impl_->server.set_mount_point(prefix, dir);
}

void FakeBackend::setFault(const std::string& path, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_[path] = fault;
}

void FakeBackend::setDelay(const std::string& path, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  delays_[path] = seconds;
}

void FakeBackend::clearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
  delays_.clear();
}

void FakeBackend::setCheckSignature(bool check) {
  std::lock_guard<std::mutex> lock(mutex_);
  checkSignature_ = check;
}

void FakeBackend::setToken(const std::string& userId, const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  tokens_[userId] = token;
}

void FakeBackend::setAssumedToken(std::optional<std::string> token) {
  std::lock_guard<std::mutex> lock(mutex_);
  assumedToken_ = std::move(token);
}

std::vector<FakeBackend::Request> FakeBackend::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<FakeBackend::Request> FakeBackend::requestsTo(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Request> out;
  for (const auto& r : requests_)
    if (r.path == path) out.push_back(r);
  return out;
}

std::optional<FakeBackend::Request> FakeBackend::lastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

void FakeBackend::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

void FakeBackend::hold(const std::string& path, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  toHold_[path] += count;
}

void FakeBackend::release(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    toHold_.erase(path);
    releaseLocked(path);
  }
  stopCv_.notify_all();
}

int FakeBackend::heldCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = held_.find(path);
  return it == held_.end() ? 0 : it->second;
}

// A released request is work in flight again from here: counted on the releasing thread, so that
// a runUntilIdle() right after release() waits for its answer.
void FakeBackend::releaseLocked(const std::string& path) {
  for (auto it = held_.begin(); it != held_.end();) {
    if (stopping_ || it->first == path) {
      for (int i = 0; i < it->second; ++i) sys::RunLoop::main().beginExternalWork();
      ++releases_[it->first];
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
}

bool FakeBackend::waitWhileHeld(const std::string& path, int remotePort) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto hold = toHold_.find(path);
  if (hold == toHold_.end() || stopping_) return false;
  if (--hold->second <= 0) toHold_.erase(hold);
  ++held_[path];
  const uint64_t release = releases_[path];
  // The client's transfer stops counting as work in flight until the test releases it.
  sys::RunLoop::main().endExternalWork();
  const int sock = connectionSocket(port_, remotePort);
  while (
      !stopCv_.wait_for(lock, std::chrono::milliseconds(5), [&] { return stopping_ || releases_[path] != release; })) {
    if (!peerClosed(sock)) continue;
    // The client gave up (and ended its work in flight): the request is no longer held.
    if (--held_[path] <= 0) held_.erase(path);
    ++closedHeld_[path];
    sys::RunLoop::main().beginExternalWork();
    lock.unlock();
    stopCv_.notify_all();
    return true;
  }
  return stopping_;
}

int FakeBackend::closedWhileHeld(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = closedHeld_.find(path);
  return it == closedHeld_.end() ? 0 : it->second;
}

bool FakeBackend::waitClosedWhileHeld(const std::string& path, int count, double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  return stopCv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
    auto it = closedHeld_.find(path);
    return it != closedHeld_.end() && it->second >= count;
  });
}

bool FakeBackend::waitOrStop(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (seconds < 0) {
    stopCv_.wait(lock, [this] { return stopping_; });
    return true;
  }
  return stopCv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

FakeBackend::Response FakeBackend::handle(Request& request) {
  Fault fault = Fault::None;
  double delay = 0;
  bool check = true;
  std::string token;
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = faults_.find(request.path); it != faults_.end()) fault = it->second;
    if (auto it = delays_.find(request.path); it != delays_.end()) delay = it->second;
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
    if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = it->second;
    requests_.push_back(request);
  }

  if (waitWhileHeld(request.path, request.remotePort)) return Response::raw(503, "", "text/plain");
  const Value envelope = {{"code", 0}, {"msg", "server error"}, {"data", Value::object()}};
  if (delay > 0 && waitOrStop(delay)) return Response::raw(503, "", "text/plain");
  switch (fault) {
    case Fault::None: break;
    case Fault::Hang: waitOrStop(-1); return Response::raw(503, "", "text/plain");
    case Fault::Reset: return Response::raw(-1, "", "");
    case Fault::ServerError: return Response::raw(500, envelope.dump(), "application/json");
    case Fault::EmptyBody: return Response::raw(200, "", "application/json");
    case Fault::WrongContentType: return Response::raw(200, envelope.dump(), "text/xml");
    case Fault::BrokenJson: return Response::raw(200, "{\"code\":1,\"msg\":", "application/json");
    case Fault::JsonList: return Response::raw(200, "[1,2,3]", "application/json");
    case Fault::BareNumber: return Response::raw(200, "1", "application/json");
  }
  if (check && !request.signatureValid) return Value{{"code", 0}, {"msg", "Hacker!"}};
  if (!handler) return Response::raw(404, Value{{"code", 0}, {"msg", "no such call"}}.dump(), "application/json");
  return handler(request);
}

}  // namespace shoptest
