#pragma once
// Time in seconds since 1970. The app runs on the real clock; tests run on a virtual clock
// that moves only when the run loop is advanced.
#include <atomic>
#include <cstdint>
#include <memory>

namespace sys {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
  virtual bool isVirtual() const = 0;
  // Milliseconds since 1970 as a 64-bit integer.
  int64_t nowMilliseconds() const { return static_cast<int64_t>(now() * 1000.0 + (now() >= 0 ? 0.5 : -0.5)); }
};

class RealClock : public Clock {
 public:
  double now() const override;
  bool isVirtual() const override { return false; }
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start = 1765000000.0) : now_(start) {}
  double now() const override { return now_.load(); }
  bool isVirtual() const override { return true; }
  // Sets the time; may go backwards (tests of code that compares absolute differences).
  void set(double t) { now_.store(t); }

 private:
  std::atomic<double> now_;
};

}  // namespace sys
