/*
 * Checks the request signature for each case. With the given token stored and the user id set to
 * "7", the Encryption digest of the parameters must equal the reference MD5 of the expected
 * pre-image. It must also be 32 lowercase hex characters and equal what RequestCenter's md5Dic
 * gives for the same parameters. The cases expect keys sorted by character code and each key
 * followed by its value with no separators. The whole text is upper-cased with full case mapping,
 * and the stored token and then the word are appended.
 */
#include <gtest/gtest.h>

#include <regex>

#include "logic/core/Config.h"
#include "logic/core/net/Encryption.h"
#include "logic/core/net/RequestCenter.h"
#include "logic/core/signin/SaveInfo.h"
#include "tests/logic/CoreTest.h"

namespace {

struct SignatureCase {
  const char* name;
  Value params;
  Value storedToken;     // null: none stored
  std::string preImage;  // the upper-cased text the back end hashes; the word is "wxyz"
};

// Lets gtest print a failing case by its name alone instead of dumping the struct's bytes.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public CoreTest, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(SignatureTest, DigestsTheUpperCasedSortedTextWithTokenAndWord) {
  const auto& c = GetParam();
  core::SaveInfo::shareSaveInfo().setToken(c.storedToken);
  core::SaveInfo::shareSaveInfo().setUser_id("7");
  std::string mk = core::Encryption::shareEncry().getEncryptionStrbyPostDic(c.params);
  EXPECT_EQ(mk, referenceMd5(c.preImage));
  EXPECT_TRUE(std::regex_match(mk, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(core::RequestCenter::shareRequestCenter().md5Dic(c.params), mk);
}

// In KeyOrderByCharacterCode, "Z" (0x5A) sorts before "_a" (0x5F), which sorts before the
// lowercase keys, so the pre-image starts "ZY_AX". NoSeparatorsOne and NoSeparatorsOther share one
// pre-image because pairs are joined without separators.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTest,
    ::testing::Values(
        SignatureCase{"EmptyNoToken", Value::object(), nullptr, "WXYZ"},
        SignatureCase{"EmptyWithToken", Value::object(), "tk9a", "TK9AWXYZ"},
        SignatureCase{
            "KeyOrderByCharacterCode",
            {{"page_num", "20"}, {"page", "1"}, {"_a", "x"}, {"Z", "y"}, {"goods_num", "1"}, {"goods_id", "2"}},
            nullptr,
            "ZY_AXGOODS_ID2GOODS_NUM1PAGE1PAGE_NUM20WXYZ"},
        SignatureCase{"NoSeparatorsOne", {{"a", "bc"}}, nullptr, "ABCWXYZ"},
        SignatureCase{"NoSeparatorsOther", {{"ab", "c"}}, nullptr, "ABCWXYZ"},
        SignatureCase{"CaseDoesNotMatter", {{"k", "abc"}}, nullptr, "KABCWXYZ"},
        SignatureCase{"UnicodeUpperCasing",
                      {{"city", "café"}, {"shop_name", "农家小店abc"}},
                      nullptr,
                      "CITYCAFÉSHOP_NAME农家小店ABCWXYZ"},
        SignatureCase{"FullCaseMapping", {{"street", "straße"}}, nullptr, "STREETSTRASSEWXYZ"},
        SignatureCase{"NumberSignsAsItsText", {{"n", 5}, {"p", 2.5}}, nullptr, "N5P2.5WXYZ"},
        SignatureCase{"NumberEqualsText", {{"n", "5"}, {"p", "2.5"}}, nullptr, "N5P2.5WXYZ"},
        SignatureCase{"TokenTwice",
                      {{"goods_id", "12"}, {"goods_num", "1"}, {"token", "tk"}, {"user_id", "7"}},
                      "tk",
                      "GOODS_ID12GOODS_NUM1TOKENTKUSER_ID7TKWXYZ"},
        SignatureCase{"TokenWithoutUserIdParameter", {{"a", "b"}}, "tk", "ABTKWXYZ"},
        SignatureCase{"EmptyTokenAddsNothing", {{"a", "b"}}, "", "ABWXYZ"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
