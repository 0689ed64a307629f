#include "logic/core/signin/SaveInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace core {

namespace {
constexpr const char* kBundleVersion = "CFBundleVersion";

bool isUsableToken(const Value& token) {
  if (!token.is_string()) return false;
  const auto& text = token.get_ref<const std::string&>();
  return !text.empty() && text.size() <= SaveInfo::kMaxTokenBytes && !sys::hasControlCharacter(text);
}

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
  static SaveInfo* info = new SaveInfo();
  return *info;
}

Value SaveInfo::read(const char* key) const { return sys::UserDefaults::standard().objectForKey(key); }

void SaveInfo::write(const char* key, const Value& v) {
  auto& defaults = sys::UserDefaults::standard();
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

bool SaveInfo::isUsableSignIn(const Value& data) {
  return isUsableToken(sys::member(data, "token")) && isUsableUserId(sys::member(data, "member_id"));
}

bool SaveInfo::storeAnsweredSignIn(const Value& data) {
  if (!isUsableSignIn(data)) return false;
  sys::UserDefaults::standard().setObjects({
      {"token", sys::member(data, "token")},
      {"user_id", sys::member(data, "member_id")},
      {"userInfo", data},
      {"loginName", sys::member(data, "member_phone")},
      {"shop_name", sys::member(data, "shop_name")},
  });
  return true;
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
  setUserImageUrl(usable ? url : Value());
  return usable;
}

void SaveInfo::logout() {
  setPassWord(nullptr);
  sys::UserDefaults::standard().setObjects({
      {"loginName", nullptr},
      {"token", nullptr},
      {"user_id", nullptr},
      {"userInfo", nullptr},
      {"shop_name", nullptr},
      {"userImage_url", nullptr},
      {"push_flag", nullptr},
  });
}

bool SaveInfo::isFistStart() {
  Value bundleVersion = sys::Bundle::main().infoValue(kBundleVersion);
  auto& defaults = sys::UserDefaults::standard();
  Value stored = defaults.objectForKey(kBundleVersion);
  bool same = bundleVersion.is_string() && stored.is_string() && bundleVersion == stored;
  if (!same) {
    defaults.setObject(kBundleVersion, bundleVersion);
    defaults.synchronize();
  }
  return same;
}

}  // namespace core
