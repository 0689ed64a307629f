#include "logic/shopping/DataSigner.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>

#include "logic/core/DataBase64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace shopping {

namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free_all(bio); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

BioPtr fileBio(const std::string& path) {
  BioPtr bio(BIO_new(BIO_s_file()));
  if (bio && BIO_read_filename(bio.get(), path.c_str()) <= 0) return nullptr;
  return bio;
}

BioPtr memoryBio(const std::string& text) {
  return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

bool isPem(const std::string& key) { return key.find("-----BEGIN") != std::string::npos; }

// Drops line breaks and breaks the rest into lines of `width` characters.
std::string pemBody(const std::string& key, std::size_t width) {
  std::string out;
  std::size_t copied = 0;
  for (char c : key) {
    if (c == '\r' || c == '\n') continue;
    out += c;
    if (++copied % width == 0) out += '\n';
  }
  return out;
}

int signWithBio(const unsigned char* message, std::size_t length, Bytes& signature, BIO* bio) {
  signature.clear();
  if (!bio) {
    sys::log("rsa_private read error : private key is NULL");
    return 0;
  }
  KeyPtr key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>("")));
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
    sys::log("rsa_private read error : private key is NULL");
    return 0;
  }
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> check(EVP_PKEY_CTX_new(key.get(), nullptr));
  if (!check || EVP_PKEY_check(check.get()) != 1) return 0;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  size_t size = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
  signature.resize(size);
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &size, message, length) != 1) {
    signature.clear();
    return 0;
  }
  signature.resize(size);
  return 1;
}

int verifyWithBio(const unsigned char* message, std::size_t length, const unsigned char* signature,
                  std::size_t signatureLength, BIO* bio) {
  if (!bio) return 0;
  KeyPtr key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
  if (!key) return 0;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return 0;
  return EVP_DigestVerify(ctx.get(), signature, signatureLength, message, length) == 1 ? 1 : 0;
}

}  // namespace

std::optional<std::string> RSADataSigner::signString(const std::string& text) {
  const std::string pem = isPem(privateKey_) ? privateKey_ : formatPrivateKey(privateKey_);
  const std::size_t length = std::strlen(text.c_str());
  Bytes signature;
  if (rsaSignWithKeyText(reinterpret_cast<const unsigned char*>(text.data()), length, signature, pem) != 1) {
    return std::nullopt;
  }
  return urlEncodedString(base64StringOfData(signature));
}

std::string RSADataSigner::formatPrivateKey(const std::string& key) const {
  return "-----BEGIN PRIVATE KEY-----\n" + pemBody(key, 79) + "\n-----END PRIVATE KEY-----";
}

std::string RSADataSigner::urlEncodedString(const std::string& text) const { return sys::percentEncode(text, ""); }

bool RSADataVerifier::verifyString(const std::string& text, const std::string& sign) {
  const std::string pem = isPem(publicKey_) ? publicKey_ : formatPublicKey(publicKey_);
  const Bytes signature = dataFromBase64String(sign);
  return rsaVerifyWithKeyText(reinterpret_cast<const unsigned char*>(text.data()), text.size(), signature.data(),
                              signature.size(), pem) == 1;
}

std::string RSADataVerifier::formatPublicKey(const std::string& key) const {
  return "-----BEGIN PUBLIC KEY-----\n" + pemBody(key, 76) + "\n-----END PUBLIC KEY-----\n";
}

std::unique_ptr<DataSigner> NewRSADataSigner(const std::string& privateKey) {
  return std::make_unique<RSADataSigner>(privateKey);
}

int rsaSignWithKeyFile(const unsigned char* message, std::size_t length, Bytes& signature, const std::string& pemPath) {
  BioPtr bio = fileBio(pemPath);
  return signWithBio(message, length, signature, bio.get());
}

int rsaSignWithKeyText(const unsigned char* message, std::size_t length, Bytes& signature, const std::string& pem) {
  BioPtr bio = memoryBio(pem);
  return signWithBio(message, length, signature, bio.get());
}

int rsaVerifyWithKeyFile(const unsigned char* message, std::size_t length, const unsigned char* signature,
                         std::size_t signatureLength, const std::string& pemPath) {
  BioPtr bio = fileBio(pemPath);
  return verifyWithBio(message, length, signature, signatureLength, bio.get());
}

int rsaVerifyWithKeyText(const unsigned char* message, std::size_t length, const unsigned char* signature,
                         std::size_t signatureLength, const std::string& pem) {
  BioPtr bio = memoryBio(pem);
  return verifyWithBio(message, length, signature, signatureLength, bio.get());
}

std::string base64StringOfData(const Bytes& data) {
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

Bytes dataFromBase64String(const std::string& text) {
  Bytes out(3 * (text.size() / 4) + 3);
  const int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return {};
  std::size_t size = static_cast<std::size_t>(n);
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;
  out.resize(size);
  return out;
}

void verifyStringSignature(const std::string& message, const std::string& signature, const std::string& pemPath,
                           bool& valid) {
  const Bytes bytes = dataFromBase64String(signature);
  valid = rsaVerifyWithKeyFile(reinterpret_cast<const unsigned char*>(message.data()), message.size(), bytes.data(),
                               bytes.size(), pemPath) > 0;
}

int base64DecodeBytes(unsigned char* out, std::size_t* outSize, const unsigned char* in, std::size_t inLength) {
  std::size_t dataCharacters = 0;
  int fills = 0;
  for (std::size_t i = 0; i < inLength; ++i) {
    const unsigned char c = in[i];
    if (c == '\r' && i + 1 < inLength && in[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c == '\n') continue;
    if (c == '=') {
      if (++fills > 2) return kBase64InvalidCharacter;
      continue;
    }
    if (core::base64Sextet(c) < 0 || fills > 0) return kBase64InvalidCharacter;
    ++dataCharacters;
  }
  if (dataCharacters == 0) return 0;
  const std::size_t needed = (dataCharacters * 6 + 7) / 8;
  if (!out || *outSize < needed) {
    *outSize = needed;
    return kBase64BufferTooSmall;
  }
  std::size_t written = 0;
  unsigned long group = 0;
  int inGroup = 0;
  int groupFills = 0;
  for (std::size_t i = 0; i < inLength; ++i) {
    const unsigned char c = in[i];
    if (c == '\r' || c == '\n') continue;
    groupFills += c == '=';
    group = (group << 6) | static_cast<unsigned long>(c == '=' ? 0 : core::base64Sextet(c));
    if (++inGroup < 4) continue;
    const int bytes = 3 - groupFills;
    if (bytes > 0) out[written++] = static_cast<unsigned char>(group >> 16);
    if (bytes > 1) out[written++] = static_cast<unsigned char>(group >> 8);
    if (bytes > 2) out[written++] = static_cast<unsigned char>(group);
    group = 0;
    inGroup = 0;
    groupFills = 0;
  }
  *outSize = written;
  return 0;
}

Bytes Base64::decodeString(const std::string& text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t size = 0;
  int result = base64DecodeBytes(nullptr, &size, in, text.size());
  if (result == 0) return {};  // no data characters
  if (result != kBase64BufferTooSmall) return {};
  Bytes out(size);
  if (base64DecodeBytes(out.data(), &size, in, text.size()) != 0) return {};
  out.resize(size);
  return out;
}

}  // namespace shopping
