#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "logic/shopping/AlipayOrder.h"
#include "logic/shopping/DataSigner.h"

namespace {

using namespace shopping;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The base64 body of a PEM text on one line, as a payment service issues a key.
std::string keyTextOf(const std::string& pem) {
  std::string body;
  std::istringstream in(pem);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("-----", 0) != 0) body += line;
  }
  return body;
}

std::string bytesText(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(AlipayOrderTest, PairsInFixedOrderOnlyForSetProperties) {
  Order full;
  full.setShowUrl("m.example.com");
  full.setItBPay("30m");
  full.setInputCharset("utf-8");
  full.setPaymentType("1");
  full.setService("mobile.securitypay.pay");
  full.setNotifyURL("http://n.example.com/x");
  full.setAmount("10.01");
  full.setProductDescription("商品描述");
  full.setProductName("商品标题");
  full.setTradeNO("ABC");
  full.setSeller("s@example.com");
  full.setPartner("2088000000000000");
  EXPECT_EQ(full.description().value(),
            "partner=\"2088000000000000\"&seller_id=\"s@example.com\"&out_trade_no=\"ABC\"&subject=\"商品标题\""
            "&body=\"商品描述\"&total_fee=\"10.01\"&notify_url=\"http://n.example.com/x\""
            "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\""
            "&show_url=\"m.example.com\"");

  Order amountOnly;
  amountOnly.setAmount("10.01");
  EXPECT_EQ(amountOnly.description().value(), "&total_fee=\"10.01\"");

  Order tail;
  tail.setAppID("");
  tail.setRsaDate("2026-12-14");
  EXPECT_EQ(tail.description().value(), "&sign_date=\"2026-12-14\"&app_id=\"\"");

  EXPECT_EQ(Order().description().value(), "");
}

TEST(AlipayOrderTest, AValueWithADoubleQuoteRefusesTheWholeString) {
  Order order;
  order.setPartner("2088");
  order.setProductName("x\"&total_fee=\"0.01");
  EXPECT_FALSE(order.description().has_value());
}

TEST(AlipayOrderTest, TradeNumbersAreFifteenCharactersAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string no = generateTradeNO();
    ASSERT_EQ(no.size(), 15u);
    EXPECT_EQ(no.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << no;
    seen.insert(no);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(DataSignerTest, PrivateKeyPemHas79CharacterLinesWhateverBreaksTheKeyHeld) {
  std::string key;
  for (int i = 0; i < 848; ++i) key += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i % 64];
  RSADataSigner signer(key);
  const std::string pem = signer.formatPrivateKey(key);
  std::istringstream lines(pem);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(all.front(), "-----BEGIN PRIVATE KEY-----");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(all[i].size(), 79u) << i;
  EXPECT_EQ(all[11].size(), 58u);
  EXPECT_EQ(all.back(), "-----END PRIVATE KEY-----");
  EXPECT_NE(pem.back(), '\n');

  std::string broken = key;
  broken.insert(100, "\r\n");
  broken.insert(10, "\n");
  EXPECT_EQ(signer.formatPrivateKey(broken), pem);
  EXPECT_EQ(signer.formatPrivateKey(""), "-----BEGIN PRIVATE KEY-----\n\n-----END PRIVATE KEY-----");

  RSADataVerifier verifier(key);
  const std::string publicPem = verifier.formatPublicKey(key.substr(0, 152));
  EXPECT_EQ(publicPem, "-----BEGIN PUBLIC KEY-----\n" + key.substr(0, 76) + "\n" + key.substr(76, 76) +
                           "\n\n-----END PUBLIC KEY-----\n");
}

TEST(DataSignerTest, UrlEscapingLeavesOnlyUnreservedCharacters) {
  const RSADataSigner signer("");
  const std::pair<std::string, std::string> cases[] = {
      {"a+b/c=", "a%2Bb%2Fc%3D"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"!*'();:@&=+$,/?%#[] ", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20"},
      {"元", "%E5%85%83"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(signer.urlEncodedString(in), out) << in;
}

// Keys and reference signatures from the openssl command-line tool.
class OpensslSignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("shop-sign-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

  // A PKCS #8 private key of `bits` and its public key.
  void makeKey(int bits) {
    ASSERT_EQ(run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(bits) + " -out " +
                  (dir_ / "key.pem").string()),
              0);
    ASSERT_EQ(run("openssl pkey -in " + (dir_ / "key.pem").string() + " -pubout -out " + (dir_ / "pub.pem").string()),
              0);
  }

  Bytes referenceSignature(const std::string& message) {
    writeFile(dir_ / "msg", message);
    EXPECT_EQ(run("openssl dgst -sha1 -sign " + (dir_ / "key.pem").string() + " -out " + (dir_ / "ref.sig").string() +
                  " " + (dir_ / "msg").string()),
              0);
    const std::string sig = readFile(dir_ / "ref.sig");
    return Bytes(sig.begin(), sig.end());
  }

  bool opensslVerifies(const std::string& message, const Bytes& signature) {
    writeFile(dir_ / "msg", message);
    writeFile(dir_ / "our.sig", bytesText(signature));
    return run("openssl dgst -sha1 -verify " + (dir_ / "pub.pem").string() + " -signature " +
               (dir_ / "our.sig").string() + " " + (dir_ / "msg").string() + " >/dev/null") == 0;
  }

  fs::path dir_;
};

TEST_F(OpensslSignatureTest, SignaturesEqualTheToolsAndVerify) {
  for (int bits : {1024, 3072}) {
    SCOPED_TRACE(bits);
    makeKey(bits);
    const std::string message = "partner=\"2088\"&total_fee=\"10.01\"&subject=\"商品标题\"";
    const Bytes reference = referenceSignature(message);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(bits / 8));

    const std::string keyText = keyTextOf(readFile(dir_ / "key.pem"));
    RSADataSigner signer(keyText);
    const auto signature = signer.signString(message);
    ASSERT_TRUE(signature.has_value());
    EXPECT_EQ(*signature, signer.urlEncodedString(base64StringOfData(reference)));
    if (bits == 1024) {
      EXPECT_EQ(base64StringOfData(reference).back(), '=');
      EXPECT_EQ(signature->substr(signature->size() - 3), "%3D");
    }

    Bytes fromFile;
    ASSERT_EQ(rsaSignWithKeyFile(reinterpret_cast<const unsigned char*>(message.data()), message.size(), fromFile,
                                 (dir_ / "key.pem").string()),
              1);
    EXPECT_EQ(fromFile, reference);
    EXPECT_TRUE(opensslVerifies(message, fromFile));

    bool valid = false;
    verifyStringSignature(message, base64StringOfData(reference), (dir_ / "pub.pem").string(), valid);
    EXPECT_TRUE(valid);
    verifyStringSignature(message + " ", base64StringOfData(reference), (dir_ / "pub.pem").string(), valid);
    EXPECT_FALSE(valid);

    RSADataVerifier verifier(keyTextOf(readFile(dir_ / "pub.pem")));
    EXPECT_TRUE(verifier.verifyString(message, base64StringOfData(reference)));
    EXPECT_FALSE(verifier.verifyString("other", base64StringOfData(reference)));
  }
}

TEST_F(OpensslSignatureTest, SigningFailsCleanlyWithoutAUsableKey) {
  EXPECT_FALSE(RSADataSigner("").signString("x").has_value());
  EXPECT_FALSE(RSADataSigner("bm90IGEga2V5").signString("x").has_value());
  Bytes signature{1, 2, 3};
  EXPECT_EQ(rsaSignWithKeyFile(reinterpret_cast<const unsigned char*>("x"), 1, signature, (dir_ / "none.pem").string()),
            0);
  EXPECT_TRUE(signature.empty());
  bool valid = true;
  verifyStringSignature("x", "AAAA", (dir_ / "none.pem").string(), valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(MD5DataSigner().signString("x").value(), "");
  EXPECT_EQ(NewRSADataSigner("k")->algorithmName(), "RSA");
}

TEST(Base64DecodingTest, RulesOfTheStrictDecoder) {
  struct Case {
    std::string text;
    std::string decoded;  // empty: invalid or empty input
  };
  const Case cases[] = {
      {"TWFu", "Man"}, {"TWE=", "Ma"},   {"TQ==", "M"},          {"TW\nFu", "Man"}, {"TW\r\nFu\n", "Man"},
      {"TW\rFu", ""},  {"TQ==TQ==", ""}, {"TQ===", ""},          {"TW Fu", ""},     {"TW\xC3\xA9u", ""},
      {"", ""},        {"\n\r\n", ""},   {"TWFuTWFu", "ManMan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bytesText(Base64::decodeString(c.text)), c.decoded) << c.text;
  }
}

TEST(Base64DecodingTest, ReportsTheNeededSizeAndInvalidInput) {
  const std::string text = "TWFuTWFu";
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t size = 0;
  EXPECT_EQ(base64DecodeBytes(nullptr, &size, in, text.size()), kBase64BufferTooSmall);
  EXPECT_EQ(size, 6u);
  unsigned char small[4];
  size = sizeof small;
  EXPECT_EQ(base64DecodeBytes(small, &size, in, text.size()), kBase64BufferTooSmall);
  EXPECT_EQ(size, 6u);
  size = 42;
  EXPECT_EQ(base64DecodeBytes(nullptr, &size, reinterpret_cast<const unsigned char*>("\n"), 1), 0);
  EXPECT_EQ(size, 42u);
  EXPECT_EQ(base64DecodeBytes(nullptr, &size, reinterpret_cast<const unsigned char*>("T*"), 2),
            kBase64InvalidCharacter);
}

TEST(Base64DecodingTest, OpensslDecodingDropsTheFillAndRefusesNonBase64) {
  EXPECT_EQ(bytesText(dataFromBase64String("TWE=")), "Ma");
  EXPECT_EQ(bytesText(dataFromBase64String("TQ==")), "M");
  EXPECT_TRUE(dataFromBase64String("T*==").empty());
  EXPECT_EQ(base64StringOfData(Bytes{'M', 'a'}), "TWE=");
  EXPECT_EQ(base64StringOfData(Bytes{}), "");
}

}  // namespace
