/*
 * Keeps the signed-in user's values under fixed keys of the standard user defaults; the password
 * alone lives in a member guarded by a mutex. Single values go through write, which removes the
 * key on null and synchronizes on every call. An answered sign-in and a logout go through
 * commitForSession as one batch. storeAnsweredSignIn and storeAnsweredAvatar check the answer
 * before writing, and logout clears the password only after the store has cleared. isFistStart
 * compares the bundle's version with the one last recorded.
 */
#include "logic/core/signin/SaveInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace core {

namespace {
constexpr const char* kBundleVersion = "CFBundleVersion";
// The stored sign-in's keys.
constexpr const char* kLoginNameKey = "loginName";
constexpr const char* kTokenKey = "token";
constexpr const char* kUserIdKey = "user_id";
constexpr const char* kUserInfoKey = "userInfo";
constexpr const char* kShopNameKey = "shop_name";
constexpr const char* kUserImageUrlKey = "userImage_url";
constexpr const char* kPushFlagKey = "push_flag";

// A token is kept only as a non-empty string; for example, a 1025-byte string or one holding a
// line feed is refused.
bool isUsableToken(const Value& token) {
  if (!token.is_string()) return false;
  const auto& text = token.get_ref<const std::string&>();
  return !text.empty() && text.size() <= SaveInfo::kMaxTokenBytes && !sys::hasControlCharacter(text);
}

// Unsigned numbers pass as they are, signed ones from 0 up, and a text only when it is 1 to 20
// ASCII digits, so "00123" passes while "-1" and "12a" fail.
bool isUsableUserId(const Value& id) {
  if (id.is_number_unsigned()) return true;
  if (id.is_number_integer()) return id.get<long long>() >= 0;
  if (!id.is_string()) return false;
  const auto& text = id.get_ref<const std::string&>();
  if (text.empty() || text.size() > SaveInfo::kMaxUserIdDigits) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SaveInfo& SaveInfo::shareSaveInfo() {
  // Allocated once on first use and never deleted, so the reference stays valid for the whole
  // process.
  static SaveInfo* info = new SaveInfo();
  return *info;
}

Value SaveInfo::read(const char* key) const { return sys::UserDefaults::standard().objectForKey(key); }

void SaveInfo::write(const char* key, const Value& v) {
  auto& defaults = sys::UserDefaults::standard();
  // A null at the top level removes the key; any other value is stored with its nested nulls
  // removed, and synchronize runs either way.
  if (v.is_null()) {
    defaults.removeObjectForKey(key);
  } else {
    defaults.setObject(key, sys::withoutNulls(v));
  }
  defaults.synchronize();
}

Value SaveInfo::loginName() const { return read(kLoginNameKey); }
Value SaveInfo::passWord() const {
  // The password is the one member kept outside the store, so this mutex alone orders concurrent
  // reads and writes of it.
  std::lock_guard<std::mutex> lock(passWordMutex_);
  return passWord_;
}
Value SaveInfo::token() const { return read(kTokenKey); }
Value SaveInfo::user_id() const { return read(kUserIdKey); }
Value SaveInfo::userInfo() const { return read(kUserInfoKey); }
Value SaveInfo::shop_name() const { return read(kShopNameKey); }
Value SaveInfo::userImageUrl() const { return read(kUserImageUrlKey); }
Value SaveInfo::pushFlag() const { return read(kPushFlagKey); }

void SaveInfo::setLoginName(const Value& v) { write(kLoginNameKey, v); }
void SaveInfo::setPassWord(const Value& v) {
  std::lock_guard<std::mutex> lock(passWordMutex_);
  passWord_ = v;
}
void SaveInfo::setToken(const Value& v) { write(kTokenKey, v); }
void SaveInfo::setUser_id(const Value& v) { write(kUserIdKey, v); }
void SaveInfo::setUserInfo(const Value& v) { write(kUserInfoKey, v); }
void SaveInfo::setShop_name(const Value& v) { write(kShopNameKey, v); }
void SaveInfo::setUserImageUrl(const Value& v) { write(kUserImageUrlKey, v); }
void SaveInfo::setPushFlag(const Value& v) { write(kPushFlagKey, v); }

bool SaveInfo::isUsableSignIn(const Value& data) {
  return isUsableToken(sys::member(data, "token")) && isUsableUserId(sys::member(data, "member_id"));
}

bool SaveInfo::commitForSession(const std::vector<std::pair<std::string, Value>>& entries) {
  auto& defaults = sys::UserDefaults::standard();
  // The person was told at the start that this session's changes last until it quits.
  if (defaults.isSessionOnly()) {
    defaults.setObjects(entries);
    return true;
  }
  // Answers the store's own verdict on the batch; false means none of the entries took effect.
  return defaults.commitObjects(entries);
}

bool SaveInfo::storeAnsweredSignIn(const Value& data) {
  if (!isUsableSignIn(data)) return false;
  // The stored keys differ from the answer's: "user_id" takes "member_id", "loginName" takes
  // "member_phone", and "userInfo" keeps the whole answer data.
  return commitForSession({
      {kTokenKey, sys::member(data, "token")},
      {kUserIdKey, sys::member(data, "member_id")},
      {kUserInfoKey, data},
      {kLoginNameKey, sys::member(data, "member_phone")},
      {kShopNameKey, sys::member(data, "shop_name")},
  });
}

bool SaveInfo::isUsableAvatarUrl(const Value& url) {
  if (!url.is_string()) return false;
  const auto& text = url.get_ref<const std::string&>();
  if (text.size() > kMaxAddressBytes || sys::hasControlCharacter(text)) return false;
  if (text.find(' ') != std::string::npos) return false;
  return sys::isWebAddress(text);
}

bool SaveInfo::storeAnsweredAvatar(const Value& url) {
  const bool usable = isUsableAvatarUrl(url);
  // An unusable address writes a null, which write turns into removing the old avatar.
  setUserImageUrl(usable ? url : Value());
  return usable;
}

bool SaveInfo::logout() {
  const bool cleared = commitForSession({
      {kLoginNameKey, nullptr},
      {kTokenKey, nullptr},
      {kUserIdKey, nullptr},
      {kUserInfoKey, nullptr},
      {kShopNameKey, nullptr},
      {kUserImageUrlKey, nullptr},
      {kPushFlagKey, nullptr},
  });
  // The password is dropped only after the seven keys are gone, so a failed commit leaves the
  // whole sign-in as it was.
  if (cleared) setPassWord(nullptr);
  return cleared;
}

bool SaveInfo::isFistStart() {
  Value bundleVersion = sys::Bundle::main().infoValue(kBundleVersion);
  auto& defaults = sys::UserDefaults::standard();
  Value stored = defaults.objectForKey(kBundleVersion);
  // Both sides must be strings and equal. A missing stored version makes this false and records
  // the bundle's version.
  bool same = bundleVersion.is_string() && stored.is_string() && bundleVersion == stored;
  if (!same) {
    defaults.setObject(kBundleVersion, bundleVersion);
    defaults.synchronize();
  }
  return same;
}

}  // namespace core
