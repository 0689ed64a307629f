#pragma once
// Push-notification client stand-in and the user-notification settings it registers.
#include <string>
#include <vector>

#include "platform/services/CallRecorder.h"

namespace svc {

enum NotificationType : unsigned {
  NotificationTypeNone = 0,
  NotificationTypeBadge = 1u << 0,
  NotificationTypeSound = 1u << 1,
  NotificationTypeAlert = 1u << 2,
};

enum class ActivationMode { Foreground, Background };

struct NotificationAction {
  std::string identifier;
  std::string title;
  ActivationMode activationMode = ActivationMode::Background;
  bool authenticationRequired = false;
  bool destructive = false;
  Value toValue() const;
};

struct NotificationCategory {
  std::string identifier;
  std::vector<NotificationAction> defaultContextActions;
  Value toValue() const;
};

struct NotificationSettings {
  unsigned types = NotificationTypeNone;
  std::vector<NotificationCategory> categories;
  Value toValue() const;
};

// The platform's description of token bytes: "<" hex in groups of four bytes ">", e.g. "<0a1b2c3d 4e5f>".
std::string deviceTokenDescription(const std::string& bytes);

class PushClient : public CallRecorder {
 public:
  static PushClient& shared();

  void start(const std::string& appKey, const Value& launchOptions);
  // System 8.0 and later: types and categories.
  void registerForRemoteNotifications(const NotificationSettings& settings);
  // Before 8.0: plain types.
  void registerForRemoteNotificationTypes(unsigned types);
  void setLogEnabled(bool enabled);
  void registerDeviceToken(const std::string& tokenBytes);
  void didReceiveRemoteNotification(const Value& userInfo);
};

}  // namespace svc
