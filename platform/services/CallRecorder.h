#pragma once
// What an outside-service stand-in was asked, in order. Tests read and reset it.
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace svc {

struct RecordedCall {
  std::string name;  // operation name, e.g. "start"
  Value args;        // its arguments by name
};

class CallRecorder {
 public:
  virtual ~CallRecorder() = default;
  std::vector<RecordedCall> calls() const;
  // The calls of one operation, in order.
  std::vector<RecordedCall> callsNamed(const std::string& name) const;
  virtual void reset();

 protected:
  void record(std::string name, Value args = Value::object());
  mutable std::mutex mutex_;

 private:
  std::vector<RecordedCall> calls_;
};

}  // namespace svc
