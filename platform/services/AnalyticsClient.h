#pragma once
// Usage-analytics client stand-in.
#include <string>

#include "platform/services/CallRecorder.h"

namespace svc {

class AnalyticsClient : public CallRecorder {
 public:
  static AnalyticsClient& shared();

  void setLogEnabled(bool enabled);
  void setAppVersion(const std::string& version);
  // `channel` empty means none.
  void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channel);
};

}  // namespace svc
