#include "logic/core/net/Encryption.h"

#include <openssl/evp.h>

#include "logic/core/Config.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Text.h"

namespace core {

Encryption& Encryption::shareEncry() {
  static Encryption* encryption = new Encryption();
  return *encryption;
}

std::string md5Hex(std::string_view bytes) {
  // Fetched once: an implicit fetch on every digest costs more than the digest.
  static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, md5 ? md5 : EVP_md5(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0f];
  }
  return out;
}

std::string Encryption::getEncryptionStrbyPostDic(const Value& dic) const {
  // Value objects iterate their keys in byte order, which is the order the signature needs.
  std::string text;
  if (dic.is_object()) {
    for (auto it = dic.begin(); it != dic.end(); ++it) {
      text += it.key();
      text += sys::textValue(it.value());
    }
  }
  std::string token = sys::textValue(SaveInfo::shareSaveInfo().token());
  text += token;
  text += Config::shared().signWord();
  // Holds the token and the shared word: never logged.
  return md5Hex(sys::upperCased(text));
}

}  // namespace core
