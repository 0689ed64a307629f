/*
 * Registers with the main run loop on construction and has the loop poll the descriptor until the
 * input ends. When input is ready it reads what is there and splits it into lines. A trailing
 * fragment without a newline stays in `partial_` until the next read or the end.
 */
#include "app/InputLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace app {

InputLines::InputLines(int fd, std::function<void(std::string)> line, std::function<void()> ended)
    : fd_(fd), line_(std::move(line)), ended_(std::move(ended)) {
  sys::RunLoop::main().addSource(this);
}

InputLines::~InputLines() { sys::RunLoop::main().removeSource(this); }

void InputLines::addWaits(std::vector<pollfd>& fds, double&) {
  if (!done_) fds.push_back({fd_, POLLIN, 0});
}

void InputLines::handleWaits(const pollfd* fds, size_t count) {
  if (count == 0 || done_ || !fds[0].revents) return;
  if (fds[0].revents & POLLNVAL) return end();
  readSome();
}

bool readAvailable(int fd, std::string& into) {
  char buffer[65536];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (got <= 0) return false;
  into.append(buffer, static_cast<size_t>(got));
  return true;
}

void InputLines::readSome() {
  // End of input (Ctrl-D on an empty line, a closed pipe) or a terminal that went away.
  if (!readAvailable(fd_, partial_)) return end();
  size_t start = 0;
  for (size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1) {
    line_(partial_.substr(start, nl - start));
  }
  // Only complete lines are dropped: "ab\ncd" hands over "ab" and keeps "cd" for the next read.
  partial_.erase(0, start);
}

void InputLines::end() {
  // Set first, so `addWaits` stops adding the descriptor and `handleWaits` ignores later
  // readiness.
  done_ = true;
  if (!partial_.empty()) line_(std::exchange(partial_, {}));
  ended_();
}

}  // namespace app
