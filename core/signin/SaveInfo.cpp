/*
 * Keeps the SaveInfo fields in the standard user defaults through one read helper and one write
 * helper, each field under a fixed key. The password alone lives in a member guarded by a mutex.
 * logout clears every field through its setter. isFistStart compares the bundle's version with the
 * one stored last.
 */
#include "core/signin/SaveInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

namespace core {

namespace {
constexpr const char* kBundleVersion = "CFBundleVersion";
}

SaveInfo& SaveInfo::shareSaveInfo() {
  // Allocated once and never deleted, so the instance stays valid until the process ends.
  static SaveInfo* info = new SaveInfo();
  return *info;
}

Value SaveInfo::read(const char* key) const { return sys::UserDefaults::standard().objectForKey(key); }

void SaveInfo::write(const char* key, const Value& v) {
  auto& defaults = sys::UserDefaults::standard();
  // Null removes the key instead of storing null. Other values have nested nulls stripped first,
  // and every write is synchronized at once.
  if (v.is_null()) {
    defaults.removeObjectForKey(key);
  } else {
    defaults.setObject(key, sys::withoutNulls(v));
  }
  defaults.synchronize();
}

Value SaveInfo::loginName() const { return read("loginName"); }
Value SaveInfo::passWord() const {
  std::lock_guard<std::mutex> lock(passWordMutex_);
  return passWord_;
}
Value SaveInfo::token() const { return read("token"); }
Value SaveInfo::user_id() const { return read("user_id"); }
Value SaveInfo::userInfo() const { return read("userInfo"); }
Value SaveInfo::shop_name() const { return read("shop_name"); }
Value SaveInfo::userImageUrl() const { return read("userImage_url"); }
Value SaveInfo::pushFlag() const { return read("push_flag"); }

void SaveInfo::setLoginName(const Value& v) { write("loginName", v); }
void SaveInfo::setPassWord(const Value& v) {
  std::lock_guard<std::mutex> lock(passWordMutex_);
  passWord_ = v;
}
void SaveInfo::setToken(const Value& v) { write("token", v); }
void SaveInfo::setUser_id(const Value& v) { write("user_id", v); }
void SaveInfo::setUserInfo(const Value& v) { write("userInfo", v); }
void SaveInfo::setShop_name(const Value& v) { write("shop_name", v); }
void SaveInfo::setUserImageUrl(const Value& v) { write("userImage_url", v); }
void SaveInfo::setPushFlag(const Value& v) { write("push_flag", v); }

void SaveInfo::logout() {
  setLoginName(nullptr);
  setPassWord(nullptr);
  setToken(nullptr);
  setUser_id(nullptr);
  setUserInfo(nullptr);
  setShop_name(nullptr);
  setUserImageUrl(nullptr);
  setPushFlag(nullptr);
}

bool SaveInfo::isFistStart() {
  Value bundleVersion = sys::Bundle::main().infoValue(kBundleVersion);
  auto& defaults = sys::UserDefaults::standard();
  Value stored = defaults.objectForKey(kBundleVersion);
  // Counts as the same only when both are texts. A missing stored version counts as a first start,
  // and the current version is then written for the next check.
  bool same = bundleVersion.is_string() && stored.is_string() && bundleVersion == stored;
  if (!same) {
    defaults.setObject(kBundleVersion, bundleVersion);
    defaults.synchronize();
  }
  return same;
}

}  // namespace core
