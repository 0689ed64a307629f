#pragma once
// The request signature "mk": MD5 over the sorted keys and values, the stored token and the
// shared word, upper-cased, as 32 lower-case hex digits.
#include <string>

#include "platform/foundation/Value.h"

namespace core {

class Encryption {
 public:
  static Encryption& shareEncry();

  // `dic` is exactly what will be sent, without "mk". Values are texts or numbers.
  std::string getEncryptionStrbyPostDic(const Value& dic) const;

 private:
  Encryption() = default;
};

// Lower-case hex MD5 of the bytes.
std::string md5Hex(std::string_view bytes);

}  // namespace core
