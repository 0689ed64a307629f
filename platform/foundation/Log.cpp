/*
 * Keeps a bounded copy of every logged line for tests and forwards each line to the sink, or to
 * stderr when none is set.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace sys {

namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& sinkRef() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
std::vector<std::string>& linesRef() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

void log(const std::string& line) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(logMutex());
    auto& lines = linesRef();
    // Past 10000 lines the oldest 5000 go in one erase: at 10001 lines this leaves 5001 before the
    // new one is added.
    if (lines.size() > 10000) lines.erase(lines.begin(), lines.begin() + 5000);
    lines.push_back(line);
    // The sink is copied and called outside the lock, so a sink that reads loggedLines does not
    // deadlock.
    sink = sinkRef();
  }
  if (sink) sink(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

void logf(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  // Longer output is cut at 2047 characters.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  log(buf);
}

void setLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(logMutex());
  sinkRef() = std::move(sink);
}

std::vector<std::string> loggedLines() {
  std::lock_guard<std::mutex> lock(logMutex());
  return linesRef();
}

void clearLoggedLines() {
  std::lock_guard<std::mutex> lock(logMutex());
  linesRef().clear();
}

}  // namespace sys
