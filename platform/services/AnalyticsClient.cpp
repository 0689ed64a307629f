/*
 * Records each analytics setting and start request by name, with its arguments, for tests to read
 * back through CallRecorder; none of these methods sends anything.
 */
#include "platform/services/AnalyticsClient.h"

namespace svc {

AnalyticsClient& AnalyticsClient::shared() {
  static AnalyticsClient client;
  return client;
}

void AnalyticsClient::setLogEnabled(bool enabled) { record("setLogEnabled", {{"enabled", enabled}}); }

void AnalyticsClient::setAppVersion(const std::string& version) { record("setAppVersion", {{"version", version}}); }

void AnalyticsClient::startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channel) {
  record("startWithAppkey", {{"appKey", appKey}, {"reportPolicy", reportPolicy}, {"channel", channel}});
}

}  // namespace svc
