#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WakeSignal.h"
#include "platform/net/CurlSetup.h"

namespace sys {

namespace {

constexpr double kDefaultTimeout = 60.0;
constexpr long kMaxRedirects = 10;
constexpr const char* kTimedOut = "The request timed out.";
constexpr const char* kRedirectedAway = "The server redirected the request to another server.";
constexpr const char* kTooLarge = "The answer is larger than the client accepts.";
constexpr const char* kNotReadable = "The data couldn't be read because it isn't in the correct format.";
// Threads that decode answer bodies; transfers never wait for a decode.
constexpr int kDecoders = 4;
// A body this small is decoded where it arrives, in about the time a hand-over to a decoder takes
// on a busy machine (a typical list answer is 4-8 KB).
constexpr size_t kDecodeInPlaceBytes = 8192;

// What a finished transfer hands back to the main thread. An accepted body
// still waiting to be decoded sits in `body`.
struct Outcome {
  bool ok = false;
  Value answer;
  HttpError error;
  bool decode = false;
  bool raw = false;
  std::string body;
};

// Easy handles of finished transfers, reset and kept for the next ones: setting one up costs more
// than resetting it. Kept for the whole process.
class EasyPool {
 public:
  static EasyPool& shared() {
    static auto* pool = new EasyPool();
    return *pool;
  }
  CURL* take() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!idle_.empty()) {
        CURL* easy = idle_.back();
        idle_.pop_back();
        return easy;
      }
    }
    return curl_easy_init();
  }
  void give(CURL* easy) {
    curl_easy_reset(easy);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (idle_.size() < kKept) {
        idle_.push_back(easy);
        return;
      }
    }
    curl_easy_cleanup(easy);
  }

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
  ~HeaderList() { curl_slist_free_all(lines); }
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
  long requiredStatus = 0;
  std::shared_ptr<const std::set<std::string>> acceptable;
  // Redirects may lead only here ("scheme://host:port"); empty: anywhere.
  std::string origin;

  ~Transfer() {
    if (easy) EasyPool::shared().give(easy);
  }
};

std::string lowerCased(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Header values never carry line breaks into the request.
std::string headerSafe(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

// "scheme://host:port" of an address, lower-cased, with the scheme's port when none is given;
// "" when it does not parse.
std::string originOf(const char* url) {
  CURLU* u = curl_url();
  std::string origin;
  char *scheme = nullptr, *host = nullptr, *port = nullptr;
  if (u && curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    origin = lowerCased(scheme) + "://" + lowerCased(host) + ":" + port;
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return origin;
}

// Runs before each request of a transfer goes out, the first and every redirected one: a
// request for another origin is never sent.
int sameOriginOnly(void* user, char*, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  char* url = nullptr;
  if (curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url) return CURL_PREREQFUNC_ABORT;
  return originOf(url) == t->origin ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

std::string statusText(long status) {
  static const std::unordered_map<long, const char*> names = {
      {400, "bad request"},
      {401, "unauthorized"},
      {402, "payment required"},
      {403, "forbidden"},
      {404, "not found"},
      {405, "method not allowed"},
      {406, "unacceptable"},
      {408, "request timed out"},
      {409, "conflict"},
      {410, "no longer exists"},
      {413, "request too large"},
      {414, "requested URL too long"},
      {415, "unsupported media type"},
      {429, "too many requests"},
      {500, "internal server error"},
      {501, "unimplemented"},
      {502, "bad gateway"},
      {503, "service unavailable"},
      {504, "gateway timed out"},
      {505, "HTTP version not supported"},
      {204, "no data"},
      {301, "moved permanently"},
      {302, "found"},
      {304, "not modified"},
  };
  auto it = names.find(status);
  if (it != names.end()) return it->second;
  if (status >= 500) return "server error";
  if (status >= 400) return "client error";
  if (status >= 300) return "redirected";
  if (status >= 200) return "success";
  return "informational";
}

std::string curlErrorText(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return "Could not connect to the server.";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "A server with the specified hostname could not be found.";
    case CURLE_OPERATION_TIMEDOUT: return kTimedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return "The network connection was lost.";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "unsupported URL";
    case CURLE_TOO_MANY_REDIRECTS: return "too many HTTP redirects";
    case CURLE_ABORTED_BY_CALLBACK: return kRedirectedAway;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    default: return std::string("The operation couldn't be completed. (") + curl_easy_strerror(code) + ")";
  }
}

bool validUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// Turns a finished transfer into its outcome, on the transfer thread: status and content type
// only. The body is only kept when curl succeeded; decoding it is left to decode().
Outcome judge(Transfer& t, CURLcode result) {
  Outcome o;
  if (t.answer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    o.error = {HttpError::Kind::TooLarge, 0, kTooLarge};
    return o;
  }
  if (result != CURLE_OK) {
    o.error = {result == CURLE_OPERATION_TIMEDOUT ? HttpError::Kind::TimedOut : HttpError::Kind::Transport, 0,
               curlErrorText(result)};
    return o;
  }
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299 || (t.requiredStatus != 0 && status != t.requiredStatus)) {
    o.error = {HttpError::Kind::HttpStatus, static_cast<int>(status),
               "Request failed: " + statusText(status) + " (" + std::to_string(status) + ")"};
    return o;
  }
  const char* ct = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &ct);
  std::string mime = ct ? lowerCased(trimmed(std::string(ct).substr(0, std::string(ct).find(';')))) : "";
  const std::string& response = t.answer.bytes;
  bool emptyBody = response.empty() || response == " ";
  if (!t.acceptable->empty() && !(mime.empty() && response.empty()) && !t.acceptable->count(mime)) {
    o.error = {HttpError::Kind::Malformed, 0,
               "Request failed: unacceptable content-type: " + (mime.empty() ? std::string("(none)") : mime)};
    return o;
  }
  o.ok = true;
  if (!t.raw && emptyBody) return o;
  o.decode = true;
  o.raw = t.raw;
  o.body = std::move(t.answer.bytes);
  return o;
}

// Decodes an accepted body, off the transfer thread. JSON nested deeper than kMaxValueDepth is
// handed over as a discarded value: the caller refuses it as it refuses any answer it cannot use.
void decode(Outcome& o) {
  o.decode = false;
  std::string body = std::move(o.body);
  if (o.raw) {
    o.answer = validUtf8(body) ? Value(std::move(body)) : Value();
    return;
  }
  ParseError why = ParseError::None;
  o.answer = parseValue(body, &why);
  if (why == ParseError::Syntax) {
    o.ok = false;
    o.answer = nullptr;
    o.error = {HttpError::Kind::Malformed, 0, kNotReadable};
  }
}

// Callbacks waiting on the main thread, by transfer id. They are only ever called and released
// on the main thread.
struct Pending {
  HttpClient::Success success;
  HttpClient::Failure failure;
  RunLoop::TaskId timeoutTask = 0;
};

std::mutex& pendingMutex() {
  static std::mutex m;
  return m;
}
// Kept until HttpClient::shutdown() releases them; without it, callbacks still waiting at exit
// are never run or destroyed.
std::unordered_map<uint64_t, Pending>& pending() {
  static auto* p = new std::unordered_map<uint64_t, Pending>();
  return *p;
}

bool takePending(uint64_t id, Pending& out) {
  std::lock_guard<std::mutex> lock(pendingMutex());
  auto it = pending().find(id);
  if (it == pending().end()) return false;
  out = std::move(it->second);
  pending().erase(it);
  return true;
}

bool isPending(uint64_t id) {
  std::lock_guard<std::mutex> lock(pendingMutex());
  return pending().count(id) > 0;
}

// Hands a finished outcome to its waiting callbacks on the main thread and ends the outside work
// the transfer began.
void disposeLater(Value value);

void deliver(uint64_t id, Outcome outcome) {
  RunLoop::main().postEndingExternalWork([id, outcome = std::move(outcome)]() mutable {
    Pending p;
    if (takePending(id, p)) {  // else timed out meanwhile
      if (p.timeoutTask) RunLoop::main().cancel(p.timeoutTask);
      if (outcome.ok) {
        if (p.success) p.success(outcome.answer);
      } else if (p.failure) {
        p.failure(outcome.error);
      }
    }
    // Freeing a large answer takes longer than decoding it: not on the main thread.
    if (outcome.answer.is_structured() && !outcome.answer.empty()) disposeLater(std::move(outcome.answer));
  });
}

std::mutex& decodeGateMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& decodeGate() {
  static auto* gate = new std::function<void(const std::string&)>();
  return *gate;
}

// A few threads that decode bodies, so a large answer delays only its own call. Created before
// the transfer engine and so ended after it; it ends before the main run loop it posts to.
class Decoders {
 public:
  static Decoders& shared() {
    static Decoders decoders;
    return decoders;
  }

  ~Decoders() { stop(); }

  // Ends the threads for good; bodies still waiting are dropped.
  void stop() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      threads.swap(threads_);
    }
    cv_.notify_all();
    for (auto& t : threads) t.join();
  }

  void add(uint64_t id, std::string url, Outcome outcome) { push({id, std::move(url), std::move(outcome)}); }

  // Lets a decoding thread free the value, when one next wakes or once enough are waiting (a
  // wake-up now would cost the caller more than the freeing saves).
  void dispose(Value value) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      garbage_.push_back(std::move(value));
      if (garbage_.size() < kGarbageBatch || stop_) return;
      if (static_cast<int>(threads_.size()) < kDecoders && idle_ == 0) threads_.emplace_back([this] { run(); });
    }
    cv_.notify_one();
  }

 private:
  Decoders() { RunLoop::main(); }

  struct Job {
    uint64_t id = 0;
    std::string url;
    Outcome outcome;
  };
  static constexpr size_t kGarbageBatch = 16;

  void push(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      jobs_.push_back(std::move(job));
      if (static_cast<int>(threads_.size()) < kDecoders && idle_ == 0) threads_.emplace_back([this] { run(); });
    }
    cv_.notify_one();
  }

  void run() {
    for (;;) {
      std::optional<Job> job;
      std::vector<Value> garbage;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        cv_.wait(lock, [this] { return stop_ || !jobs_.empty() || garbage_.size() >= kGarbageBatch; });
        --idle_;
        if (stop_) return;
        garbage.swap(garbage_);
        if (!jobs_.empty()) {
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
      }
      garbage.clear();
      if (!job) continue;
      std::function<void(const std::string&)> gate;
      {
        std::lock_guard<std::mutex> lock(decodeGateMutex());
        gate = decodeGate();
      }
      if (gate) gate(job->url);
      decode(job->outcome);
      deliver(job->id, std::move(job->outcome));
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  std::vector<Value> garbage_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stop_ = false;
};

void disposeLater(Value value) { Decoders::shared().dispose(std::move(value)); }

// Drives the transfers through a shared multi handle (libcurl's socket interface), used under
// `multiMutex_`, which no thread holds while it waits. A new transfer is started by the (main)
// thread that asks for it, so its request is on the wire at once. The main run loop waits on the
// transfers' sockets while it sleeps and drives them itself when they turn ready: an answer wakes
// one thread, as a blocking call would. A worker thread takes the sockets over while transfers
// run and the main thread has not waited for a whole `kTakeOverMs` (busy, or blocked outside its
// run loop), and hands them back as soon as the main thread waits again.
class Engine : public RunLoopSource {
 public:
  void add(std::unique_ptr<Transfer> t) {
    bool look = false;
    {
      std::lock_guard<std::mutex> lock(multiMutex_);
      CURL* easy = t->easy;
      if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        finish(std::move(t), CURLE_FAILED_INIT);
        return;
      }
      byId_[t->id] = easy;
      active_[easy] = std::move(t);
      countActive();
      drive(CURL_SOCKET_TIMEOUT, 0);
      look = workerMustLook();
    }
    if (look) signal();
    else nudge();
  }

  void cancel(uint64_t id) {
    bool look = false;
    {
      std::lock_guard<std::mutex> lock(multiMutex_);
      auto it = byId_.find(id);
      if (it == byId_.end()) return;  // already finished
      CURL* easy = it->second;
      byId_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      active_.erase(easy);
      countActive();
      closeIdleIfDone();
      RunLoop::main().endExternalWork();
      look = workerMustLook();
    }
    if (look) signal();
  }

  // Drops the kept-alive connections once no transfer runs (a server can then stop at once).
  void closeIdle() {
    bool look = false;
    {
      std::lock_guard<std::mutex> lock(multiMutex_);
      closeIdle_ = true;
      closeIdleIfDone();
      look = workerMustLook();
    }
    if (look) signal();
  }

  void addWaits(std::vector<pollfd>& fds, double& seconds) override {
    std::lock_guard<std::mutex> lock(multiMutex_);
    mainWaiting_ = true;
    ++mainWaits_;
    mainWatched_.clear();
    for (auto& [socket, watch] : sockets_) {
      fds.push_back({socket, pollEvents(watch.what), 0});
      mainWatched_.push_back(watch.generation);
    }
    if (timeoutMs_ >= 0) {
      double left = std::chrono::duration<double>(timerSet_ + std::chrono::milliseconds(timeoutMs_) -
                                                  std::chrono::steady_clock::now())
                        .count();
      seconds = std::min(seconds, std::max(left, 0.0));
    }
  }

  void handleWaits(const pollfd* fds, size_t count) override {
    bool look = false;
    {
      std::lock_guard<std::mutex> lock(multiMutex_);
      mainWaiting_ = false;
      driveReady(fds, mainWatched_.data(), std::min(count, mainWatched_.size()));
      look = workerMustLook();
    }
    if (look) signal();
    else nudge();
  }

 private:
  // How long the main thread may stay away from its run loop's wait before the worker takes the
  // sockets over.
  static constexpr int kTakeOverMs = 10;

  friend class EngineSlot;

  Engine() {
    RunLoop::main();     // outlives the engine, which posts to it
    Decoders::shared();  // outlives the engine, which hands it bodies
    initCurlOnce();
    newMulti();
    thread_ = std::thread([this] { loop(); });
    RunLoop::main().addSource(this);
  }

  ~Engine() override {
    RunLoop::main().removeSource(this);
    stop_ = true;
    signal();
    if (thread_.joinable()) thread_.join();
    for (auto& [easy, t] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
    curl_multi_cleanup(multi_);
  }

  // Under multiMutex_.
  void newMulti() {
    if (multi_) curl_multi_cleanup(multi_);
    sockets_.clear();
    ++socketsVersion_;
    timeoutMs_ = -1;
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  }

  // Under multiMutex_.
  void closeIdleIfDone() {
    if (closeIdle_ && active_.empty()) {
      closeIdle_ = false;
      newMulti();
    }
  }

  // Under multiMutex_.
  void countActive() { activeCount_ = static_cast<int>(active_.size()); }

  // Under multiMutex_: whether a watching worker waits on sockets or a timer that changed since.
  bool workerMustLook() const { return workerWatching_ && socketsVersion_ != workerVersion_; }

  // libcurl's wishes, recorded under multiMutex_ (it calls back from inside the calls below).
  static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    auto* engine = static_cast<Engine*>(self);
    ++engine->socketsVersion_;
    if (what == CURL_POLL_REMOVE) {
      engine->sockets_.erase(socket);
    } else {
      auto [it, added] = engine->sockets_.try_emplace(socket);
      it->second.what = what;
      if (added) it->second.generation = ++engine->generations_;
    }
    return 0;
  }
  static int onTimer(CURLM*, long ms, void* self) {
    auto* engine = static_cast<Engine*>(self);
    ++engine->socketsVersion_;
    engine->timeoutMs_ = ms;
    engine->timerSet_ = std::chrono::steady_clock::now();
    return 0;
  }

  static short pollEvents(int what) {
    short events = 0;
    if (what & CURL_POLL_IN) events |= POLLIN;
    if (what & CURL_POLL_OUT) events |= POLLOUT;
    return events;
  }

  // Drives the sockets a wait found ready, then libcurl's timer if it is due. Under multiMutex_.
  // A socket closed since the wait began may already have been replaced by a new one with the
  // same number: `generations` tells them apart, so a stale event never reaches a new connection.
  void driveReady(const pollfd* fds, const uint64_t* generations, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      int events = 0;
      if (fds[i].revents & (POLLIN | POLLHUP)) events |= CURL_CSELECT_IN;
      if (fds[i].revents & POLLOUT) events |= CURL_CSELECT_OUT;
      if (fds[i].revents & (POLLERR | POLLNVAL)) events |= CURL_CSELECT_ERR;
      auto it = sockets_.find(fds[i].fd);
      if (it != sockets_.end() && it->second.generation == generations[i]) drive(fds[i].fd, events);
    }
    if (timeoutMs_ >= 0 && std::chrono::steady_clock::now() >= timerSet_ + std::chrono::milliseconds(timeoutMs_))
      drive(CURL_SOCKET_TIMEOUT, 0);
  }

  // Moves the transfers on for one event (or the time-out) and hands over the finished ones.
  // Under multiMutex_.
  void drive(curl_socket_t socket, int events) {
    int running = 0;
    if (socket == CURL_SOCKET_TIMEOUT) timeoutMs_ = -1;
    curl_multi_socket_action(multi_, socket, events, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      auto it = active_.find(easy);
      if (it == active_.end()) continue;
      auto t = std::move(it->second);
      active_.erase(it);
      byId_.erase(t->id);
      curl_multi_remove_handle(multi_, easy);
      finish(std::move(t), result);
    }
    countActive();
    closeIdleIfDone();
  }

  void signal() { wake_.signal(); }

  // Lets a sleeping worker know that transfers may need it, should the main thread stay away.
  // The worker sets `workerAsleep_` before it looks at the state a second time, and the main
  // thread changes that state before it looks at `workerAsleep_`: one of them sees the other.
  void nudge() {
    if (activeCount_.load() > 0 && !mainWaiting_.load() && workerAsleep_.exchange(false)) signal();
  }

  void loop() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> watched;  // the generation of each socket in fds (after the event fd)
    bool watching = false;
    for (;;) {
      if (watching) {
        int waitMs = 1000;
        {
          std::lock_guard<std::mutex> lock(multiMutex_);
          if (stop_) return;
          // Events seen by the last wait; once the main thread waits, they are its to handle.
          watching = !mainWaiting_;
          if (watching) {
            driveReady(fds.data() + 1, watched.data(), watched.size());
            watching = !active_.empty();
          }
          fds.assign(1, {wake_.fd(), POLLIN, 0});
          watched.clear();
          workerWatching_ = watching;
          workerVersion_ = socketsVersion_;
          if (watching) {
            for (auto& [socket, watch] : sockets_) {
              fds.push_back({socket, pollEvents(watch.what), 0});
              watched.push_back(watch.generation);
            }
            if (timeoutMs_ >= 0) {
              auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              timerSet_ + std::chrono::milliseconds(timeoutMs_) - std::chrono::steady_clock::now())
                              .count();
              waitMs = static_cast<int>(std::clamp<long long>(left, 0, waitMs));
            }
          }
        }
        if (watching) {
          int ready = ::poll(fds.data(), fds.size(), waitMs);
          if (ready > 0 && (fds[0].revents & POLLIN)) wake_.drain();
          if (ready <= 0)
            for (auto& f : fds) f.revents = 0;
          continue;
        }
      }
      // Parked: the main thread waits on the sockets, or none need waiting on. With transfers
      // running and the main thread away, look again after kTakeOverMs.
      uint64_t seen = mainWaits_.load();
      workerAsleep_ = true;
      int waitMs = -1;
      if (stop_) return;
      if (activeCount_.load() > 0 && !mainWaiting_.load()) {
        workerAsleep_ = false;
        waitMs = kTakeOverMs;
      }
      pollfd wake{wake_.fd(), POLLIN, 0};
      int ready = ::poll(&wake, 1, waitMs);
      workerAsleep_ = false;
      if (ready > 0) wake_.drain();
      if (stop_) return;
      watching =
          ready == 0 && waitMs > 0 && !mainWaiting_.load() && mainWaits_.load() == seen && activeCount_.load() > 0;
      if (watching) {
        fds.assign(1, {wake_.fd(), POLLIN, 0});
        watched.clear();
      }
    }
  }

  void finish(std::unique_ptr<Transfer> t, CURLcode result) {
    uint64_t id = t->id;
    Outcome outcome = judge(*t, result);
    std::string url = std::move(t->url);
    t.reset();
    if (outcome.decode && outcome.body.size() > kDecodeInPlaceBytes) {
      Decoders::shared().add(id, std::move(url), std::move(outcome));
      return;
    }
    if (outcome.decode) decode(outcome);
    deliver(id, std::move(outcome));
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex multiMutex_;
  std::atomic<bool> stop_{false};
  WakeSignal wake_;
  // Set under multiMutex_; read anywhere.
  std::atomic<bool> mainWaiting_{false};
  std::atomic<uint64_t> mainWaits_{0};
  std::atomic<int> activeCount_{0};
  std::atomic<bool> workerAsleep_{false};
  // Under multiMutex_.
  bool closeIdle_ = false;
  bool workerWatching_ = false;
  uint64_t socketsVersion_ = 0;  // counts changes of the sockets and the timer
  uint64_t workerVersion_ = 0;   // the version the watching worker waits on
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
  std::unordered_map<uint64_t, CURL*> byId_;
  struct Watch {
    int what = 0;
    uint64_t generation = 0;
  };
  std::map<curl_socket_t, Watch> sockets_;
  uint64_t generations_ = 0;
  std::vector<uint64_t> mainWatched_;  // as `watched` in loop(), for the main run loop's wait
  long timeoutMs_ = -1;
  std::chrono::steady_clock::time_point timerSet_;
};

// Owns the engine: made by the first call, ended by HttpClient::shutdown(), else at the exit. The
// main run loop (which the engine posts to) and the decoders (which it hands bodies) are made
// before it, so they outlive it either way. Main thread only.
class EngineSlot {
 public:
  static EngineSlot& shared() {
    static EngineSlot slot;
    return slot;
  }
  ~EngineSlot() { shutdown(); }
  // The engine, made now if need be; null after the shutdown.
  Engine* engine() {
    if (!engine_ && !ended_) engine_ = new Engine();
    return engine_;
  }
  // The engine if one runs.
  Engine* running() { return engine_; }
  void shutdown() {
    ended_ = true;
    delete engine_;
    engine_ = nullptr;
  }

 private:
  EngineSlot() {
    RunLoop::main();
    Decoders::shared();
  }
  Engine* engine_ = nullptr;
  bool ended_ = false;
};

std::atomic<uint64_t> nextTransferId{1};

bool sameDevice(const Device& a, const Device& b) {
  return a.model == b.model && a.systemVersion == b.systemVersion && a.scale == b.scale &&
         a.preferredLanguages == b.preferredLanguages;
}

// What a request's header lines are made of.
struct HeaderInputs {
  Device device;
  Value shortVersion, version;
  std::string appName, contentType;
  std::map<std::string, std::string> extra;
  bool operator==(const HeaderInputs& o) const {
    return sameDevice(device, o.device) && shortVersion == o.shortVersion && version == o.version &&
           appName == o.appName && contentType == o.contentType && extra == o.extra;
  }
};

// The header lines for a request: the default headers, its content type, the client's own headers
// and an empty Expect (no 100-continue round trip). The last list made is kept, since nearly every
// request sends the same lines.
std::shared_ptr<const HeaderList> headerList(const std::string& contentType,
                                             const std::map<std::string, std::string>& extra) {
  static std::mutex mutex;
  static HeaderInputs* lastInputs = new HeaderInputs();
  static auto* last = new std::shared_ptr<const HeaderList>();
  const Bundle& bundle = Bundle::main();
  HeaderInputs inputs{Device::current(),
                      bundle.infoValue("CFBundleShortVersionString"),
                      bundle.infoValue("CFBundleVersion"),
                      bundle.appName(),
                      contentType,
                      extra};
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (*last && inputs == *lastInputs) return *last;
  }
  std::map<std::string, std::string> headers = HttpClient::defaultHeaders();
  if (!contentType.empty()) headers["Content-Type"] = contentType;
  for (auto& [name, value] : extra) headers[name] = value;
  headers["Expect"] = "";
  auto list = std::make_shared<HeaderList>();
  for (auto& [name, value] : headers) {
    std::string line = headerSafe(name) + (value.empty() ? ";" : ": " + headerSafe(value));
    list->lines = curl_slist_append(list->lines, line.c_str());
  }
  std::lock_guard<std::mutex> lock(mutex);
  *lastInputs = std::move(inputs);
  *last = list;
  return list;
}

uint32_t random32() {
  static std::mutex m;
  static std::mt19937 gen{std::random_device{}()};
  std::lock_guard<std::mutex> lock(m);
  return static_cast<uint32_t>(gen());
}

// A name or file name inside a multipart header: no quotes or line breaks.
std::string dispositionSafe(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"') out += "%22";
    else if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || alsoKeep.find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string formEncode(const Value& params) {
  std::string out;
  if (!params.is_object()) return out;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (!out.empty()) out += '&';
    out += percentEncode(it.key());
    out += '=';
    out += percentEncode(textValue(it.value()));
  }
  return out;
}

HttpClient::HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::create() { return std::shared_ptr<HttpClient>(new HttpClient()); }

std::map<std::string, std::string> HttpClient::defaultHeaders() {
  const Device& device = Device::current();
  std::string languages;
  for (size_t i = 0; i < device.preferredLanguages.size(); ++i) {
    float q = 1.0f - static_cast<float>(i) * 0.1f;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s;q=%0.1g", device.preferredLanguages[i].c_str(), static_cast<double>(q));
    if (!languages.empty()) languages += ", ";
    languages += buf;
    if (q <= 0.5f) break;
  }
  const Bundle& bundle = Bundle::main();
  std::string version = textValue(bundle.infoValue("CFBundleShortVersionString"));
  if (version.empty()) version = textValue(bundle.infoValue("CFBundleVersion"));
  char agent[1024];
  std::snprintf(agent, sizeof agent, "%s/%s (%s; iOS %s; Scale/%0.2f)", bundle.appName().c_str(), version.c_str(),
                device.model.c_str(), device.systemVersion.c_str(), device.scale);
  return {{"Accept-Language", languages}, {"User-Agent", agent}};
}

void HttpClient::closeIdleConnections() {
  if (Engine* engine = EngineSlot::shared().running()) engine->closeIdle();
}

void HttpClient::shutdown() {
  // The waiting callbacks hold their screens: released first, while the engine still runs for
  // the cancels their release may make.
  for (;;) {
    std::unordered_map<uint64_t, Pending> waiting;
    {
      std::lock_guard<std::mutex> lock(pendingMutex());
      waiting.swap(pending());
    }
    if (waiting.empty()) break;
    for (auto& [id, p] : waiting) {
      if (p.timeoutTask) RunLoop::main().cancel(p.timeoutTask);
      if (Engine* engine = EngineSlot::shared().running()) engine->cancel(id);
    }
  }
  EngineSlot::shared().shutdown();
  Decoders::shared().stop();
}

void HttpClient::setDecodeGateForTesting(std::function<void(const std::string& url)> gate) {
  std::lock_guard<std::mutex> lock(decodeGateMutex());
  decodeGate() = std::move(gate);
}

int HttpClient::inFlight() {
  std::lock_guard<std::mutex> lock(pendingMutex());
  return static_cast<int>(pending().size());
}

void HttpClient::POST(const std::string& url, const Value& params, Success success, Failure failure) {
  start("POST", url, formEncode(params), "application/x-www-form-urlencoded", std::move(success), std::move(failure));
}

void HttpClient::POSTMultipart(const std::string& url, const Value& params, std::vector<FilePart> files,
                               Success success, Failure failure) {
  char boundaryBuf[64];
  std::snprintf(boundaryBuf, sizeof boundaryBuf, "Boundary+%08X%08X", random32(), random32());
  std::string boundary = boundaryBuf;
  std::string body;
  auto partStart = [&](bool first) { body += first ? "--" + boundary + "\r\n" : "\r\n--" + boundary + "\r\n"; };
  bool first = true;
  if (params.is_object()) {
    for (auto it = params.begin(); it != params.end(); ++it) {
      partStart(first);
      first = false;
      body += "Content-Disposition: form-data; name=\"" + dispositionSafe(it.key()) + "\"\r\n\r\n";
      body += textValue(it.value());
    }
  }
  for (auto& f : files) {
    partStart(first);
    first = false;
    body += "Content-Disposition: form-data; name=\"" + dispositionSafe(f.name) + "\"; filename=\"" +
            dispositionSafe(f.fileName) + "\"\r\n";
    body += "Content-Type: " + headerSafe(f.contentType) + "\r\n\r\n";
    body += f.bytes;
  }
  if (!first) body += "\r\n--" + boundary + "--\r\n";
  start("POST", url, std::move(body), "multipart/form-data; boundary=" + boundary, std::move(success),
        std::move(failure));
}

void HttpClient::GET(const std::string& url, const Value& params, Success success, Failure failure) {
  std::string query = formEncode(params);
  std::string full = url;
  if (!query.empty()) full += (url.find('?') == std::string::npos ? "?" : "&") + query;
  start("GET", full, "", "", std::move(success), std::move(failure));
}

void HttpClient::cancel() {
  for (uint64_t id : transfers_) {
    Pending p;
    if (!takePending(id, p)) continue;  // answered or timed out already
    if (p.timeoutTask) RunLoop::main().cancel(p.timeoutTask);
    if (Engine* engine = EngineSlot::shared().running()) engine->cancel(id);
  }
  transfers_.clear();
}

void HttpClient::start(const std::string& method, const std::string& url, std::string body, std::string contentType,
                       Success success, Failure failure) {
  Engine* engine = EngineSlot::shared().engine();
  if (!engine) return;  // shut down: the callbacks are released uncalled
  auto t = std::make_unique<Transfer>();
  t->id = nextTransferId++;
  t->url = url;
  t->raw = raw_;
  t->requiredStatus = requiredStatus_;
  t->answer.maxBytes = maxAnswerBytes_;
  t->acceptable = acceptable_;
  if (sameOriginRedirects_) t->origin = originOf(url.c_str());
  t->body = std::move(body);
  t->easy = EasyPool::shared().take();
  t->headers = headerList(contentType, headers_);

  CURL* e = t->easy;
  setTransferOptions(e, url, &t->answer, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers->lines);
  if (sameOriginRedirects_) {
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, sameOriginOnly);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, t.get());
  }
  if (method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }

  uint64_t id = t->id;
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(), [](uint64_t done) { return !isPending(done); }),
                   transfers_.end());
  transfers_.push_back(id);
  double seconds = timeout_ > 0 ? timeout_ : kDefaultTimeout;
  RunLoop& loop = RunLoop::main();
  {
    std::lock_guard<std::mutex> lock(pendingMutex());
    pending()[id] = Pending{std::move(success), std::move(failure), 0};
  }
  RunLoop::TaskId timeoutTask = loop.postDelayed(seconds, [id] {
    Pending p;
    if (!takePending(id, p)) return;
    if (Engine* engine = EngineSlot::shared().running()) engine->cancel(id);
    if (p.failure) p.failure(HttpError{HttpError::Kind::TimedOut, 0, kTimedOut});
  });
  {
    std::lock_guard<std::mutex> lock(pendingMutex());
    auto it = pending().find(id);
    if (it != pending().end()) it->second.timeoutTask = timeoutTask;
  }
  loop.beginExternalWork();
  engine->add(std::move(t));
}

}  // namespace sys
