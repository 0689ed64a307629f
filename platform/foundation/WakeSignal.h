#pragma once
// A descriptor that a thread sleeping in poll() also waits on, so another thread can wake it.

namespace sys {

class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  // Wait on this for POLLIN.
  int fd() const { return fd_; }
  // Safe from any thread; signals given before the sleeper waits are not lost.
  void signal();
  // After the wait saw the descriptor ready: takes the signals, so the next wait sleeps.
  void drain();

 private:
  int fd_ = -1;
};

}  // namespace sys
