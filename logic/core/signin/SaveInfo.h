#pragma once
// The signed-in user, kept in the standard user defaults so a sign-in survives restarts.
// Every getter reads the store at the moment of the call; every setter writes and commits before
// it returns (null removes the key). The password alone stays in memory for the running process.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace core {

class SaveInfo {
 public:
  static SaveInfo& shareSaveInfo();

  Value loginName() const;  // "loginName"
  Value passWord() const;   // memory only
  Value token() const;      // "token"
  Value user_id() const;    // "user_id": a text or a number, as the back end gave it
  // The user id as requests send it ("" when signed out).
  std::string userIdText() const { return sys::textValue(user_id()); }
  Value userInfo() const;      // "userInfo"
  Value shop_name() const;     // "shop_name"
  Value userImageUrl() const;  // "userImage_url"
  Value pushFlag() const;      // "push_flag"

  void setLoginName(const Value& v);
  void setPassWord(const Value& v);
  void setToken(const Value& v);
  void setUser_id(const Value& v);
  // Nulls anywhere inside are dropped before storing.
  void setUserInfo(const Value& v);
  void setShop_name(const Value& v);
  void setUserImageUrl(const Value& v);
  void setPushFlag(const Value& v);

  // Longest token and text user id that a sign-in answer may carry.
  static constexpr size_t kMaxTokenBytes = 1024;
  static constexpr size_t kMaxUserIdDigits = 20;

  // Whether an accepted login or sign-in refresh's "data" carries a usable sign-in: "token" a
  // non-empty text of at most kMaxTokenBytes bytes without control characters, "member_id" a
  // whole number from 0 up or a text of 1 to kMaxUserIdDigits digits.
  static bool isUsableSignIn(const Value& data);
  // Stores such a sign-in: token, user id, the whole "data" as the user information, login name
  // ("member_phone") and shop name, as the back end gave them, in one committed transaction.
  // Answers false, storing nothing (in memory either), when the sign-in is not usable or the store
  // no longer takes writes. A store that could not be written from the start keeps it in memory
  // until exit, as it keeps every change of that session.
  bool storeAnsweredSignIn(const Value& data);

  // Longest avatar address kept.
  static constexpr size_t kMaxAddressBytes = kMaxTokenBytes;
  // Whether an answered avatar address may be kept: a text of at most kMaxAddressBytes bytes,
  // without control characters or blanks, that is an http or https address with a host.
  static bool isUsableAvatarUrl(const Value& url);
  // Stores such an address as the avatar; anything else removes the stored one, as null does.
  // Answers whether one was stored.
  bool storeAnsweredAvatar(const Value& url);

  // Clears the eight values: the stored seven in one committed transaction (after a crash either
  // all of them are gone or none), and the password in memory. When the store no longer takes
  // writes nothing is cleared, in memory either, and the answer is false: a sign-in that would come
  // back at the next start is not taken away now. A store that could not be written from the
  // start clears them until exit.
  bool logout();

  // Whether this bundle version has started before; records the version when it has not.
  bool isFistStart();

 private:
  SaveInfo() = default;
  void write(const char* key, const Value& v);
  // Writes the entries in one committed transaction, all or nothing; on a store that could not be
  // written from the start, in memory for the session.
  bool commitForSession(const std::vector<std::pair<std::string, Value>>& entries);
  Value read(const char* key) const;

  mutable std::mutex passWordMutex_;
  Value passWord_;
};

}  // namespace core
