/*
 * Tests JsonTool's decoders and encoders and the base64 helpers. Decoders return an empty optional
 * for text that does not parse, for an absent string and for a value of the wrong kind. Encoders
 * return no text for the wrong kind or for any non-finite number at any depth. Base64 encoding
 * pads to groups of four characters and can break lines, and decoding skips whitespace and stops
 * at the first fill character.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "logic/core/DataBase64.h"
#include "logic/core/JsonTool.h"

namespace {

using core::JsonTool;

// As the cases show, arrayWithJsonString accepts an object and dictionaryWithJsonString a list,
// while toNoArrayOrNSDictionaryWithJsonString accepts a bare number or null; empty or truncated
// text gives nothing.
TEST(JsonToolTest, DecodersByKind) {
  EXPECT_EQ(JsonTool::arrayWithJsonString("{}").value(), Value::object());
  EXPECT_EQ(JsonTool::dictionaryWithJsonString("[1,2]").value(), Value::array({1, 2}));
  EXPECT_EQ(JsonTool::toNoArrayOrNSDictionaryWithJsonString("12").value(), Value(12));
  EXPECT_EQ(JsonTool::toNoArrayOrNSDictionaryWithJsonString("null").value(), Value(nullptr));
  EXPECT_FALSE(JsonTool::dictionaryWithJsonString("12").has_value());
  EXPECT_FALSE(JsonTool::arrayWithJsonString("[1,").has_value());
  EXPECT_FALSE(JsonTool::dictionaryWithJsonString(std::nullopt).has_value());
  EXPECT_FALSE(JsonTool::toNoArrayOrNSDictionaryWithJsonString("").has_value());
}

// The encoded object contains a newline, so it is multi-line text, yet it parses back to the same
// value with the non-ASCII key intact; an empty list still comes out as "[]".
TEST(JsonToolTest, EncodesObjectsAndListsPrettyOnly) {
  const Value dict = {{"名称", "小店"}, {"n", 1}};
  const auto text = JsonTool::dictionaryToJson(dict);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find('\n'), std::string::npos);
  EXPECT_EQ(Value::parse(*text), dict);
  EXPECT_EQ(JsonTool::arrayToJson(Value::array()).value(), "[]");
  EXPECT_FALSE(JsonTool::dictionaryToJson(Value("text")).has_value());
  EXPECT_FALSE(JsonTool::arrayToJson(Value(3)).has_value());
}

// JSON cannot hold NaN or an infinity: such a value has no text, however deep it lies.
TEST(JsonToolTest, EncodersGiveNoTextForNonFiniteNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<const char*, Value> refused[] = {
      {"NaN member", Value{{"n", nan}}},
      {"infinity member", Value{{"n", inf}}},
      {"minus infinity in a list", Value::array({1, -inf})},
      {"deep inside", Value{{"a", Value::array({Value{{"b", Value::array({nan})}}})}}},
  };
  // Each refused value goes to both encoders; whether the kind check or the number check fails,
  // neither may yield text.
  for (const auto& [name, value] : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(JsonTool::dictionaryToJson(value).has_value());
    EXPECT_FALSE(JsonTool::arrayToJson(value).has_value());
  }
  // The largest double, the smallest subnormal 5e-324 and negative zero are all finite, so they
  // must encode and round-trip to equal values.
  const Value finite = {{"max", std::numeric_limits<double>::max()}, {"tiny", 5e-324}, {"zero", -0.0}};
  ASSERT_TRUE(JsonTool::dictionaryToJson(finite).has_value());
  EXPECT_EQ(Value::parse(*JsonTool::dictionaryToJson(finite)), finite);
}

// One byte gives two characters and "==", two bytes three and "=", three bytes four with no fill.
// A newline follows each line that reaches the length, so an exactly filled last line ends with
// one while a short last line does not; with length 6 a line holds eight characters.
TEST(DataBase64Test, EncodingPadsAndBreaksLines) {
  const std::pair<std::string, std::string> cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}};
  for (const auto& [data, text] : cases) EXPECT_EQ(core::base64Encoding(data), text) << data;
  EXPECT_EQ(core::base64EncodingWithLineLength("ManMan", 4), "TWFu\nTWFu\n");
  EXPECT_EQ(core::base64EncodingWithLineLength("ManManMan", 6), "TWFuTWFu\nTWFu");
}

// "TQ==TWFu" stops at the first "=", giving only "M"; unpadded "TQ" and "TWE" still yield their
// whole bytes; a lone "T" (19) shifted left by two gives 76, the byte 'L'. A multibyte character
// makes the whole result empty, though spaces and CR LF are skipped.
TEST(DataBase64Test, DecodingSkipsNoiseAndStopsAtTheFirstFill) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"TWFu", "Man"}, {"TW Fu\r\n", "Man"},       {"TWE=", "Ma"},           {"TQ==TWFu", "M"},  {"TQ", "M"},
      {"TWE", "Ma"},   {"T", std::string(1, 'L')}, {"TWFu\xE5\x85\x83", ""}, {std::nullopt, ""}, {"", ""},
  };
  for (const auto& [text, data] : cases) {
    EXPECT_EQ(core::dataWithBase64EncodedString(text), data) << text.value_or("(none)");
  }
  // The second entry point decodes plain input the same way.
  EXPECT_EQ(core::initWithBase64EncodedString("TWFu"), "Man");
}

}  // namespace
