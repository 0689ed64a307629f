#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/foundation/Text.h"

namespace {

// ASCII is mapped on its own; everything else keeps ICU's root-locale mapping, also next to ASCII.
TEST(UpperCasedTest, MapsEveryScriptAsTheRootLocaleDoes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abcxyz-ABC_09~{}", "ABCXYZ-ABC_09~{}"},
      {"goods_name化肥order", "GOODS_NAME化肥ORDER"},
      {"straße", "STRASSE"},
      {"éa\xCC\x81z", "ÉA\xCC\x81Z"},
      {"ǆemal ﬁn", "ǄEMAL FIN"},
      {"σας", "ΣΑΣ"},
      {"a\xFF"
       "b",
       "A\xEF\xBF\xBD"
       "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::upperCased(c.in), c.out) << c.in;
}

// Pictures, the payment page and stored avatars accept only http(s) addresses that name a host.
TEST(IsWebAddressTest, AcceptsOnlyHttpAddressesWithAHost) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://127.0.0.1:8080/upload/a.jpg", true},
      {"HTTPS://shop.example.com", true},
      {"http://user:pw@host/x", true},
      {"http://[::1]:80/x", true},
      {"http://x", true},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/x", false},
      {"http://host:8o/x", false},
      {"https://user@/x", false},
      {"ftp://host/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"x", false},
      {"", false},
  };
  for (const auto& [url, web] : cases) EXPECT_EQ(sys::isWebAddress(url), web) << url;
}

// An editable text edits as replaceRange does and keeps its length right through every edit,
// at its end (typing) and inside it, over characters of one, three and four bytes.
TEST(EditableTextTest, EditsAsReplaceRangeAndKeepsItsLength) {
  struct Edit {
    size_t location, length;
    std::string replacement;
  };
  const std::vector<Edit> edits = {
      {0, 0, "ab"}, {2, 0, "肥料"}, {4, 0, "😀"}, {6, 0, "c"}, {1, 2, "x"},   {3, 1, ""},  // half of 😀
      {99, 0, "z"}, {0, 99, "新"},  {1, 0, "😀"}, {2, 1, "y"}, {5, 3, "end"}, {0, 1, ""},
  };
  sys::EditableText text;
  std::string expected;
  for (const auto& e : edits) {
    SCOPED_TRACE(expected + " [" + std::to_string(e.location) + "," + std::to_string(e.length) + ") " + e.replacement);
    const size_t length = sys::textLength(expected);
    const size_t location = std::min(e.location, length);
    expected = sys::replaceRange(expected, location, std::min(e.length, length - location), e.replacement);
    text.replace(e.location, e.length, e.replacement);
    EXPECT_EQ(text.text(), expected);
    EXPECT_EQ(text.length(), sys::textLength(expected));
  }
  text.set("a😀");
  EXPECT_EQ(text.length(), 3u);
}

// Offsets near the end are counted back from it; every range of texts mixing one- to four-byte
// characters and stray bytes (cut sequences, lone continuations, bytes that start nothing) edits
// as replaceRange does, and deleting the last character again and again empties the text.
TEST(EditableTextTest, EditsFromEitherEndAsReplaceRangeDoes) {
  const std::vector<std::string> texts = {
      "",
      "abc",
      "a肥料😀b",
      "😀😀",
      "é\xE8\x82z",                // a three-byte lead cut short
      "x\x80\x80\x80\x80\x80y",    // more continuations than any character holds
      "\xC3\xA9\x80",              // a character, then a stray continuation
      "\xF0\x9F\x98",              // a four-byte lead cut short at the end
      "\xFF\xF8\x88\x80\x80\x80",  // bytes that start no character
      "😀\x80肥",
  };
  for (const auto& original : texts) {
    SCOPED_TRACE(original);
    const size_t total = sys::textLength(original);
    for (size_t location = 0; location <= total; ++location)
      for (size_t length = 0; location + length <= total; ++length) {
        sys::EditableText text;
        text.set(original);
        text.replace(location, length, "新");
        const std::string expected = sys::replaceRange(original, location, length, "新");
        EXPECT_EQ(text.text(), expected) << location << "," << length;
        EXPECT_EQ(text.length(), sys::textLength(expected)) << location << "," << length;
      }
    sys::EditableText text;
    text.set(original);
    std::string expected = original;
    while (text.length() > 0) {
      expected = sys::replaceRange(expected, sys::textLength(expected) - 1, 1, "");
      text.replace(text.length() - 1, 1, "");
      ASSERT_EQ(text.text(), expected);
      ASSERT_EQ(text.length(), sys::textLength(expected));
    }
    EXPECT_EQ(text.text(), "");
  }
}

// Characters are read as ICU reads UTF-8: a well-formed character whole, any other byte (a stray
// continuation, a cut sequence, an overlong form, a surrogate, past U+10FFFF) on its own, and
// the text's length counts them so.
TEST(Utf8Test, ReadsWholeCharactersAndStrayBytesOneByOne) {
  struct Case {
    std::string text;
    std::vector<size_t> bytes;  // of each character in turn
    bool wellFormed;
    size_t length;  // UTF-16 units
  };
  const std::vector<Case> cases = {
      {"", {}, true, 0},
      {"aé肥😀", {1, 2, 3, 4}, true, 5},
      {"\x80z", {1, 1}, false, 2},                   // a lone continuation
      {"\xE8\x82z", {1, 1, 1}, false, 3},            // a three-byte lead cut short
      {"\xF0\x9F\x98", {1, 1, 1}, false, 3},         // a four-byte lead cut short at the end
      {"\xC0\xAF", {1, 1}, false, 2},                // an overlong "/"
      {"\xED\xA0\x80", {1, 1, 1}, false, 3},         // a surrogate
      {"\xF4\x90\x80\x80", {1, 1, 1, 1}, false, 4},  // past U+10FFFF
      {"\xFF\xFE", {1, 1}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    std::vector<size_t> bytes;
    for (size_t at = 0; at < c.text.size(); at += bytes.back()) bytes.push_back(sys::characterBytes(c.text, at));
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(sys::isUtf8(c.text), c.wellFormed);
    EXPECT_EQ(sys::textLength(c.text), c.length);
  }
}

// A code point is written as UTF-8; one that is no Unicode scalar value becomes U+FFFD.
TEST(Utf8Test, AppendsCodePointsAndReplacesNonCharacters) {
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {U'a', "a"},        {U'\u00E9', "é"},     {U'\u80A5', "肥"},      {U'\U0001F600', "😀"},
      {0xD800, "\uFFFD"}, {0x110000, "\uFFFD"}, {0xFFFFFFFF, "\uFFFD"},
  };
  for (const auto& [code, utf8] : cases) {
    std::string out = "x";
    sys::appendUtf8(out, code);
    EXPECT_EQ(out, "x" + utf8) << static_cast<unsigned long>(code);
  }
}

// Form bodies and queries: "%XX" in either case is a byte, "+" a blank, a "%" without two hex
// digits stays.
TEST(PercentDecodeTest, DecodesEscapesAndBlanksAndKeepsWhatIsNoEscape) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain-text_1.~", "plain-text_1.~"},
      {"a+b%20c", "a b c"},
      {"%E7%8E%8B", "王"},
      {"%e7%8e%8b", "王"},
      {"%2B%25%26%3D", "+%&="},
      {"%00z", std::string("\0z", 2)},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%4g%G1", "%4g%G1"},
      {"%%41", "%A"},
      {"%2", "%2"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sys::percentDecode(in), out) << in;
  // What percentEncode writes, percentDecode reads back.
  const std::string all = "a b&c=d+e%f/王\x01";
  EXPECT_EQ(sys::percentDecode(sys::percentEncode(all, "")), all);
}

}  // namespace
