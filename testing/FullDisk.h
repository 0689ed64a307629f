#pragma once
// A full disk for the running process: while a FullDisk lives, no write to a regular file adds a
// byte (the kernel refuses it as it refuses a write past the file size limit, EFBIG, where a full
// disk answers ENOSPC). Files can still be opened, created empty and read. Reading and writing
// pipes and terminals is not affected.
#include <signal.h>
#include <sys/resource.h>

namespace shoptest {

class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Past the limit the kernel also sends SIGXFSZ, which would end the process.
    savedSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

}  // namespace shoptest
