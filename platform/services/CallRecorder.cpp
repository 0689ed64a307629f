/*
 * Keeps the recorded calls in order behind one mutex that subclasses share. Readers get copies, so
 * a test can inspect them while more calls arrive.
 */
#include "platform/services/CallRecorder.h"

namespace svc {

std::vector<RecordedCall> CallRecorder::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<RecordedCall> CallRecorder::callsNamed(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedCall> out;
  for (auto& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

// Clears only the call list; AlipayClient's override calls this, then drops its pending callback.
void CallRecorder::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

void CallRecorder::record(std::string name, Value args) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({std::move(name), std::move(args)});
}

}  // namespace svc
