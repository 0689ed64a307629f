#pragma once
// A person's typed lines, read from a descriptor (the terminal) on the main run loop: the loop
// waits on it while it sleeps, so no thread is left blocked in a read when the program ends.
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace app {

// Appends to `into` what `fd` has ready. False at the end of the input or when the descriptor
// went away; true otherwise, also when a signal or a non-blocking descriptor gave nothing.
bool readAvailable(int fd, std::string& into);

class InputLines : public sys::RunLoopSource {
 public:
  // `line` hears each line without its end; `ended` once, at the end of the input (a last line
  // without an end is handed over first).
  InputLines(int fd, std::function<void(std::string)> line, std::function<void()> ended);
  ~InputLines() override;
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  void addWaits(std::vector<pollfd>& fds, double& seconds) override;
  void handleWaits(const pollfd* fds, size_t count) override;

 private:
  void readSome();
  void end();

  int fd_;
  std::function<void(std::string)> line_;
  std::function<void()> ended_;
  std::string partial_;
  bool done_ = false;
};

}  // namespace app
