#pragma once
// Signing and verifying texts for the payment client: RSASSA-PKCS1-v1_5 over SHA-1 with the
// merchant's key, base64 and the URL escaping of signatures, and a strict base64 decoder.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shopping {

using Bytes = std::vector<unsigned char>;

class DataSigner {
 public:
  virtual ~DataSigner() = default;
  virtual std::string algorithmName() const = 0;
  // The signature text, or none when signing failed.
  virtual std::optional<std::string> signString(const std::string& text) = 0;
};

class DataVerifier {
 public:
  virtual ~DataVerifier() = default;
  virtual std::string algorithmName() const = 0;
  virtual bool verifyString(const std::string& text, const std::string& sign) = 0;
};

// Signs with a private key held in memory: the key text as issued (PKCS #8 base64, line breaks
// allowed) or a whole PEM text. The key is never written to disk.
class RSADataSigner : public DataSigner {
 public:
  explicit RSADataSigner(std::string privateKey) : privateKey_(std::move(privateKey)) {}
  std::string algorithmName() const override { return "RSA"; }
  // The URL-escaped base64 signature of the text's UTF-8 bytes up to the first NUL.
  std::optional<std::string> signString(const std::string& text) override;
  // The PEM text of a PKCS #8 private key: line breaks dropped, a line break after every 79
  // characters.
  std::string formatPrivateKey(const std::string& key) const;
  // Percent escaping of everything but letters, digits and "-._~".
  std::string urlEncodedString(const std::string& text) const;

 private:
  std::string privateKey_;
};

// Verifies against a public key held in memory (SubjectPublicKeyInfo base64 or a whole PEM text).
class RSADataVerifier : public DataVerifier {
 public:
  explicit RSADataVerifier(std::string publicKey) : publicKey_(std::move(publicKey)) {}
  std::string algorithmName() const override { return "RSA"; }
  bool verifyString(const std::string& text, const std::string& sign) override;
  // The PEM text of a public key: a line break after every 76 characters and at the end.
  std::string formatPublicKey(const std::string& key) const;

 private:
  std::string publicKey_;
};

class MD5DataSigner : public DataSigner {
 public:
  std::string algorithmName() const override { return "MD5"; }
  std::optional<std::string> signString(const std::string&) override { return std::string(); }
};

std::unique_ptr<DataSigner> NewRSADataSigner(const std::string& privateKey);

// 1 on success, 0 on any failure. The signature is sized by the key.
int rsaSignWithKeyFile(const unsigned char* message, std::size_t length, Bytes& signature, const std::string& pemPath);
// The same with the PEM text in memory.
int rsaSignWithKeyText(const unsigned char* message, std::size_t length, Bytes& signature, const std::string& pem);
// 1 when the signature is valid, else 0.
int rsaVerifyWithKeyFile(const unsigned char* message, std::size_t length, const unsigned char* signature,
                         std::size_t signatureLength, const std::string& pemPath);
int rsaVerifyWithKeyText(const unsigned char* message, std::size_t length, const unsigned char* signature,
                         std::size_t signatureLength, const std::string& pem);
// Base64 without line breaks.
std::string base64StringOfData(const Bytes& data);
// The decoded bytes; empty for a text that is not base64.
Bytes dataFromBase64String(const std::string& text);
void verifyStringSignature(const std::string& message, const std::string& signature, const std::string& pemPath,
                           bool& valid);

constexpr int kBase64BufferTooSmall = -16;
constexpr int kBase64InvalidCharacter = -18;
// Decodes standard base64, skipping line feeds and CR LF pairs. With `out` null (or too little
// room) it only validates and stores the needed size in `outSize`. Returns 0, -16 or -18.
int base64DecodeBytes(unsigned char* out, std::size_t* outSize, const unsigned char* in, std::size_t inLength);

class Base64 {
 public:
  // Empty for invalid or empty input.
  static Bytes decodeString(const std::string& text);
};

}  // namespace shopping
