#pragma once
// The signed-in user, kept in the standard user defaults so a sign-in survives restarts.
// Every getter reads the store at the moment of the call; every setter writes and commits before
// it returns (null removes the key). The password alone stays in memory for the running process.
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

namespace core {

class SaveInfo {
 public:
  static SaveInfo& shareSaveInfo();

  Value loginName() const;     // "loginName"
  Value passWord() const;      // memory only
  Value token() const;         // "token"
  Value user_id() const;       // "user_id": a text or a number, as the back end gave it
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

  // Clears the eight values in the order of the setters above, each committed on its own.
  void logout();

  // Whether this bundle version has started before; records the version when it has not.
  bool isFistStart();

 private:
  SaveInfo() = default;
  void write(const char* key, const Value& v);
  Value read(const char* key) const;

  mutable std::mutex passWordMutex_;
  Value passWord_;
};

}  // namespace core
