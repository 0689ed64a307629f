/*
 * Records every request and, ahead of the demo server's own handling, can park, delay or break the
 * answer of a path. answerFirst is the hook run for each request: it first parks held paths in
 * waitWhileHeld, then sleeps any delay, then returns a fault's canned answer or nothing. All maps
 * and stopping_ are guarded by mutex_, and stopCv_ wakes parked and sleeping threads on release,
 * stop, a new hold or a client's close. A parked request's work in flight on the main run loop is
 * ended while it waits and begun again when it is released or closed.
 */
#include "testing/FakeBackend.h"

#include <chrono>

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/foundation/RunLoop.h"

namespace shoptest {

namespace {

// Port in host byte order of an IPv4 or IPv6 address; 0 for any other family, which matches no
// real port.
uint16_t portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return 0;
}

// The server's socket of the connection from `remotePort` to `localPort` (-1 when none): the
// server library does not hand it to handlers.
int connectionSocket(int localPort, int remotePort) {
  // Probes every descriptor number below 4096: numbers that are not sockets or not connected fail
  // getsockname or getpeername and are skipped. The first one bound to localPort whose peer uses
  // remotePort is the connection.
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
  // A -1 from connectionSocket means no close can be seen, so such a held request waits only for a
  // release or a stop.
  if (sock < 0) return false;
  char byte = 0;
  // Peeks one byte without blocking: 0 is the end of the stream, while pending data or nothing yet
  // (-1) both count as still open.
  return recv(sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

FakeBackend::~FakeBackend() { stop(); }

void FakeBackend::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before releaseLocked, which lets every path go only while stopping_ is set.
    stopping_ = true;
    releaseLocked("");
    // With the quotas cleared, requests that come after the stop are not parked.
    toHold_.clear();
  }
  // Wakes parked requests, delays and Hang faults so they answer 503 before the base server stops.
  stopCv_.notify_all();
  demo::Server::stop();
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
    // The quota goes first, so a later request to the path is answered at once.
    toHold_.erase(path);
    releaseLocked(path);
  }
  // Notified after the lock is dropped so woken waiters can take mutex_ at once.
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
  // Example: two requests parked on "a" give held_["a"] = 2; release("a") begins two units of
  // external work, moves releases_["a"] from 0 to 1 and drops the entry, and both waiters see the
  // count differ from their snapshot.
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
  // No quota left for the path, or already stopping: the request is not parked.
  if (hold == toHold_.end() || stopping_) return false;
  // A hold(path, 2) quota drops to 1, then to 0 and is erased, so the third request passes.
  if (--hold->second <= 0) toHold_.erase(hold);
  ++held_[path];
  ++timesHeld_[path];
  // Wakes waitTimesHeld callers waiting for this count.
  stopCv_.notify_all();
  // Snapshot of the release count; the wait ends when it changes, so a release that came before
  // this request was parked does not free it.
  const uint64_t release = releases_[path];
  // The client's transfer stops counting as work in flight until the test releases it.
  sys::RunLoop::main().endExternalWork();
  // Looked up once; the request carries only the client's port.
  const int sock = connectionSocket(port(), remotePort);
  while (
      !stopCv_.wait_for(lock, std::chrono::milliseconds(5), [&] { return stopping_ || releases_[path] != release; })) {
    if (!peerClosed(sock)) continue;
    // The client gave up (and ended its work in flight): the request is no longer held.
    if (--held_[path] <= 0) held_.erase(path);
    ++closedHeld_[path];
    // Restores the unit of work ended on parking, keeping the count balanced with the client's own
    // end of work.
    sys::RunLoop::main().beginExternalWork();
    lock.unlock();
    stopCv_.notify_all();
    // True makes answerFirst send 503 on the closed connection.
    return true;
  }
  // Woken by the predicate: true for a stop, which answers 503, false for a release, which answers
  // as usual.
  return stopping_;
}

int FakeBackend::closedWhileHeld(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = closedHeld_.find(path);
  return it == closedHeld_.end() ? 0 : it->second;
}

int FakeBackend::timesHeld(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timesHeld_.find(path);
  return it == timesHeld_.end() ? 0 : it->second;
}

bool FakeBackend::waitTimesHeld(const std::string& path, int count, double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits on the same condition variable that waitWhileHeld notifies after each new hold.
  return stopCv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
    auto it = timesHeld_.find(path);
    return it != timesHeld_.end() && it->second >= count;
  });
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
    // A negative time waits only for the stop, so it always answers true.
    stopCv_.wait(lock, [this] { return stopping_; });
    return true;
  }
  return stopCv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void FakeBackend::received(const Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(request);
}

std::optional<FakeBackend::Response> FakeBackend::answerFirst(const Request& request, bool call) {
  // Faults and delays of calls as set when the request came.
  Fault fault = Fault::None;
  double delay = 0;
  // Faults and delays apply only when call is set; holds apply to every request.
  if (call) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = faults_.find(request.path); it != faults_.end()) fault = it->second;
    if (auto it = delays_.find(request.path); it != delays_.end()) delay = it->second;
  }
  // Order is hold, then delay, then fault, so a released request still serves its delay and its
  // fault.
  if (waitWhileHeld(request.path, request.remotePort)) return Response::raw(503, "", "text/plain");
  // The envelope with code 0 is the body of ServerError and WrongContentType.
  const Value envelope = {{"code", 0}, {"msg", "server error"}, {"data", Value::object()}};
  if (delay > 0 && waitOrStop(delay)) return Response::raw(503, "", "text/plain");
  switch (fault) {
    case Fault::None: break;
    // Hang parks until the stop, then answers 503.
    case Fault::Hang: waitOrStop(-1); return Response::raw(503, "", "text/plain");
    case Fault::Reset: return Response::raw(-1, "", "");
    case Fault::ServerError: return Response::raw(500, envelope.dump(), "application/json");
    case Fault::EmptyBody: return Response::raw(200, "", "application/json");
    case Fault::WrongContentType: return Response::raw(200, envelope.dump(), "text/xml");
    case Fault::BrokenJson: return Response::raw(200, "{\"code\":1,\"msg\":", "application/json");
    case Fault::JsonList: return Response::raw(200, "[1,2,3]", "application/json");
    case Fault::BareNumber: return Response::raw(200, "1", "application/json");
  }
  // No fault: nothing is imposed here.
  return std::nullopt;
}

}  // namespace shoptest
