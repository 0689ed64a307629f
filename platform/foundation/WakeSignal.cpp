#include "platform/foundation/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace sys {

WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeSignal::signal() {
  uint64_t one = 1;
  if (::write(fd_, &one, sizeof one) < 0) {
    // The counter is full (the sleeper wakes anyway) or the descriptor is gone.
  }
}

void WakeSignal::drain() {
  uint64_t count;
  while (::read(fd_, &count, sizeof count) > 0) {
  }
}

}  // namespace sys
