#pragma once
// The tests' back end: the demo's loopback server (demo::Server: handlers, the signature check)
// that also records every request and can delay, hold or break the answers of a path.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo/Server.h"

namespace shoptest {

class FakeBackend : public demo::Server {
 public:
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

  FakeBackend() : FakeBackend(Options{}) {}
  explicit FakeBackend(Options options) : demo::Server(options) {}  // starts listening
  ~FakeBackend() override;

  // Stops promptly, also with requests hanging or delayed.
  void stop() override;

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
  // Requests of the path held so far, released or not; waits until there were `count`, at most
  // `seconds` (false if there were not).
  int timesHeld(const std::string& path) const;
  bool waitTimesHeld(const std::string& path, int count, double seconds);
  // Held requests of the path whose client closed the connection while they waited (they are
  // no longer held).
  int closedWhileHeld(const std::string& path) const;
  // Waits until `count` held requests of the path were closed by their client, at most
  // `seconds` of wall-clock time (the close comes from the client's thread). Answers whether
  // they were.
  bool waitClosedWhileHeld(const std::string& path, int count, double seconds);
  void clearFaults();

  std::vector<Request> requests() const;
  std::vector<Request> requestsTo(const std::string& path) const;
  std::optional<Request> lastRequest() const;
  void clearRequests();

 protected:
  void received(const Request& request) override;
  std::optional<Response> answerFirst(const Request& request, bool call) override;

 private:
  // Sleeps up to `seconds` (forever when negative) or until stop; answers whether it was stopped.
  bool waitOrStop(double seconds);
  // Parks a request of a held path until it is released or the server stops; answers whether it
  // was the stop.
  bool waitWhileHeld(const std::string& path, int remotePort);
  // Lets the waiting requests of the path go (all paths when stopping); under mutex_.
  void releaseLocked(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  std::map<std::string, Fault> faults_;
  std::map<std::string, double> delays_;
  std::map<std::string, int> toHold_;         // requests still to be held, by path
  std::map<std::string, int> held_;           // requests waiting, by path
  std::map<std::string, int> timesHeld_;      // requests held so far, by path
  std::map<std::string, uint64_t> releases_;  // release count, by path
  std::map<std::string, int> closedHeld_;     // held requests their client closed, by path
  std::vector<Request> requests_;
};

}  // namespace shoptest
