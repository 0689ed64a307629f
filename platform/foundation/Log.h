#pragma once
// The console log: free-form lines that nothing depends on. Tests may capture them.
#include <functional>
#include <string>
#include <vector>

namespace sys {

void log(const std::string& line);
// Printf-style convenience.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines go to stderr unless a sink is set (the terminal app and tests set one).
void setLogSink(std::function<void(const std::string&)> sink);
// Lines logged since the last clear (kept for tests).
std::vector<std::string> loggedLines();
void clearLoggedLines();

}  // namespace sys
