#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WakeSignal.h"
#include "platform/foundation/Workers.h"
#include "platform/net/HttpAnswer.h"
#include "platform/net/HttpRedirects.h"
#include "platform/net/HttpTransfer.h"

// The calls in flight: the engine that drives their transfers, the threads that decode their
// answers, and the hand-over of each outcome to its callbacks on the main run loop.
namespace sys {

namespace {

using http::decode;
using http::followRedirect;
using http::judge;
using http::Outcome;
using http::Transfer;

constexpr double kDefaultTimeout = 60.0;
// Answer bodies decoded at once; transfers never wait for a decode.
constexpr int kDecoders = 4;
// A body this small is decoded where it arrives, in about the time a hand-over to a decoder takes
// on a busy machine (a typical list answer is 4-8 KB).
constexpr size_t kDecodeInPlaceBytes = 8192;

// Callbacks waiting on the main thread, by transfer id. They are only ever called and released
// on the main thread.
struct Pending {
  HttpClient::Success success;
  HttpClient::Failure failure;
  HttpClient::DataSuccess data;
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
      if (outcome.ok && outcome.data) {
        if (p.data) p.data(std::move(outcome.body));
      } else if (outcome.ok) {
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

// Decodes bodies on the workers' answer lane, so a large answer delays only its own call, and
// pictures decoding on their own lane never hold an answer up.
class Decoders {
 public:
  static Decoders& shared() {
    static Decoders decoders;
    return decoders;
  }

  // Drops the bodies still waiting and waits for those being decoded: nothing is delivered
  // afterwards. For good: a body added later is dropped.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    Workers::shared().cancel(lane_);
    std::lock_guard<std::mutex> lock(mutex_);
    garbage_.clear();
  }

  void add(uint64_t id, std::string url, Outcome outcome) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    Workers::shared().submit(lane_,
                             [id, url = std::move(url), outcome = std::move(outcome)](std::stop_token stop) mutable {
                               std::function<void(const std::string&)> gate;
                               {
                                 std::lock_guard<std::mutex> lock(decodeGateMutex());
                                 gate = decodeGate();
                               }
                               if (gate) gate(url);
                               if (stop.stop_requested()) return;
                               decode(outcome);
                               deliver(id, std::move(outcome));
                             });
  }

  // Lets a worker free the value once enough are waiting (a hand-over for each would cost the
  // caller more than the freeing saves).
  void dispose(Value value) {
    std::vector<Value> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      garbage_.push_back(std::move(value));
      if (garbage_.size() < kGarbageBatch || stop_) return;
      batch.swap(garbage_);
    }
    Workers::shared().submit(lane_, [batch = std::move(batch)](std::stop_token) mutable { batch.clear(); });
  }

 private:
  Decoders() : lane_(Workers::shared().addLane(kDecoders)) { RunLoop::main(); }

  static constexpr size_t kGarbageBatch = 16;

  Workers::Lane lane_;
  std::mutex mutex_;
  std::vector<Value> garbage_;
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
    bool redirected = false;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      auto it = active_.find(easy);
      if (it == active_.end()) continue;
      curl_multi_remove_handle(multi_, easy);
      if (followRedirect(*it->second, result)) {
        if (curl_multi_add_handle(multi_, easy) == CURLM_OK) {
          redirected = true;
          continue;
        }
        result = CURLE_FAILED_INIT;
      }
      auto t = std::move(it->second);
      active_.erase(it);
      byId_.erase(t->id);
      finish(std::move(t), result);
    }
    countActive();
    closeIdleIfDone();
    if (redirected) drive(CURL_SOCKET_TIMEOUT, 0);  // the next request on the wire at once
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

}  // namespace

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

int HttpClient::callsInFlight() const {
  return static_cast<int>(std::count_if(transfers_.begin(), transfers_.end(), isPending));
}

int HttpClient::inFlight() {
  std::lock_guard<std::mutex> lock(pendingMutex());
  return static_cast<int>(pending().size());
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
                       Success success, Failure failure, DataSuccess data) {
  Engine* engine = EngineSlot::shared().engine();
  if (!engine) return;  // shut down: the callbacks are released uncalled
  auto t = std::make_unique<Transfer>();
  t->id = nextTransferId++;
  t->url = url;
  t->raw = raw_;
  t->data = data != nullptr;
  t->maxRedirects = maxRedirects_;
  t->requiredStatus = requiredStatus_;
  t->answer.maxBytes = maxAnswerBytes_;
  t->acceptable = acceptable_;
  t->post = method == "POST";
  t->sameOriginOnly = sameOriginRedirects_;
  if (sameOriginRedirects_) t->origin = http::originOf(url.c_str());
  t->body = std::move(body);
  t->easy = http::EasyPool::shared().take();
  t->headers = http::headerList(contentType, headers_);

  http::setUpHandle(*t);

  uint64_t id = t->id;
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(), [](uint64_t done) { return !isPending(done); }),
                   transfers_.end());
  transfers_.push_back(id);
  double seconds = timeout_ > 0 ? timeout_ : kDefaultTimeout;
  RunLoop& loop = RunLoop::main();
  {
    std::lock_guard<std::mutex> lock(pendingMutex());
    pending()[id] = Pending{std::move(success), std::move(failure), std::move(data), 0};
  }
  RunLoop::TaskId timeoutTask = loop.postDelayed(seconds, [id] {
    Pending p;
    if (!takePending(id, p)) return;
    if (Engine* engine = EngineSlot::shared().running()) engine->cancel(id);
    if (p.failure) p.failure(http::timedOut());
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
