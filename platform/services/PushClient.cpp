/*
 * Turns notification settings into nested Values and passes each push-client call, by name and
 * with its arguments, to the inherited record. Settings convert top-down: NotificationSettings
 * lists its categories' values, and each category lists its actions' values. Device tokens are
 * first formatted as the bracketed hex description. shared() hands out one instance for the whole
 * process.
 */
#include "platform/services/PushClient.h"

#include <cstdio>

namespace svc {

Value NotificationAction::toValue() const {
  return Value{{"identifier", identifier},
               {"title", title},
               {"activationMode", activationMode == ActivationMode::Foreground ? "foreground" : "background"},
               {"authenticationRequired", authenticationRequired},
               {"destructive", destructive}};
}

Value NotificationCategory::toValue() const {
  Value actions = Value::array();
  for (auto& a : defaultContextActions) actions.push_back(a.toValue());
  return Value{{"identifier", identifier}, {"actions", actions}};
}

Value NotificationSettings::toValue() const {
  Value list = Value::array();
  for (auto& c : categories) list.push_back(c.toValue());
  return Value{{"types", types}, {"categories", list}};
}

std::string deviceTokenDescription(const std::string& bytes) {
  std::string out = "<";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A space goes before the fifth, ninth and later groups of bytes: five bytes 0a 1b 2c 3d 4e
    // give "<0a1b2c3d 4e>", and no bytes give "<>".
    if (i > 0 && i % 4 == 0) out += ' ';
    char hex[3];
    // The cast keeps bytes above 0x7f at two hex digits instead of a sign-extended value.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
    out += hex;
  }
  return out + ">";
}

PushClient& PushClient::shared() {
  static PushClient client;
  return client;
}

void PushClient::start(const std::string& appKey, const Value& launchOptions) {
  record("start", {{"appKey", appKey}, {"launchOptions", launchOptions}});
}

void PushClient::registerForRemoteNotifications(const NotificationSettings& settings) {
  record("registerForRemoteNotifications", {{"settings", settings.toValue()}});
}

void PushClient::registerForRemoteNotificationTypes(unsigned types) {
  record("registerForRemoteNotificationTypes", {{"types", types}});
}

void PushClient::setLogEnabled(bool enabled) { record("setLogEnabled", {{"enabled", enabled}}); }

void PushClient::registerDeviceToken(const std::string& tokenBytes) {
  record("registerDeviceToken", {{"token", deviceTokenDescription(tokenBytes)}});
}

void PushClient::didReceiveRemoteNotification(const Value& userInfo) {
  record("didReceiveRemoteNotification", {{"userInfo", userInfo}});
}

}  // namespace svc
