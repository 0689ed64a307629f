/*
 * Checks how parseValue reports errors. Nesting past kMaxValueDepth gives TooDeep. Malformed text,
 * numbers out of double range, empty input and raw NUL bytes give Syntax. A discarded value comes
 * back exactly when an error is reported. The helpers build lists or objects nested to a given
 * depth, so the limit can be probed at depth and at one past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace {

// nested(3) gives "[[[1]]]", whose depth is the number of brackets.
std::string nested(int levels, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

// nestedObjects(2) gives {"a":{"a":1}}.
std::string nestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(static_cast<size_t>(levels), '}');
  return text;
}

TEST(ValueParseTest, RefusesNestingPastTheLimitBeforeBuildingAnything) {
  struct Case {
    const char* name;
    std::string text;
    sys::ParseError error;
  };
  // In the escaped-backslash case the text "\\" holds one backslash, so the quote after it ends
  // the text. The nested lists then count, and the outer list puts them one past the limit.
  const std::vector<Case> cases = {
      {"envelope", R"({"code":1,"msg":"ok","data":{"list":[{"goods_id":"1"}]}})", sys::ParseError::None},
      {"scalar", "1e308", sys::ParseError::None},
      {"lists at the limit", nested(sys::kMaxValueDepth), sys::ParseError::None},
      {"objects at the limit", nestedObjects(sys::kMaxValueDepth), sys::ParseError::None},
      {"lists one past", nested(sys::kMaxValueDepth + 1), sys::ParseError::TooDeep},
      {"objects one past", nestedObjects(sys::kMaxValueDepth + 1), sys::ParseError::TooDeep},
      {"ten thousand levels", nested(10000), sys::ParseError::TooDeep},
      {"a hundred thousand levels", nestedObjects(100000), sys::ParseError::TooDeep},
      {"deep inside a member", R"({"code":1,"data":{"token":)" + nested(200) + "}}", sys::ParseError::TooDeep},
      {"unclosed deep opening", std::string(100000, '['), sys::ParseError::TooDeep},
      // Brackets inside texts, escaped quotes included, are no nesting.
      {"brackets in a text", "{\"t\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}",
       sys::ParseError::None},
      {"escaped backslash ends the text", "[\"\\\\\"," + nested(sys::kMaxValueDepth) + "]", sys::ParseError::TooDeep},
      {"broken", R"({"code":1,)", sys::ParseError::Syntax},
      {"number past the double range", "[1e400]", sys::ParseError::Syntax},
      {"empty", "", sys::ParseError::Syntax},
      // Valid JSON holds no raw NUL: nothing before one counts as the whole answer.
      {"number before a NUL", std::string("123\0abc", 7), sys::ParseError::Syntax},
      {"object before a NUL", std::string("{\"a\":1}\0{", 9), sys::ParseError::Syntax},
      {"NUL inside a text", std::string("[\"a\0b\"]", 7), sys::ParseError::Syntax},
      {"NUL alone", std::string(1, '\0'), sys::ParseError::Syntax},
      {"escaped NUL in a text", R"(["a\u0000b"])", sys::ParseError::None},
  };
  for (const auto& c : cases) {
    // error starts as Syntax, so a parse that never set it fails every None case.
    sys::ParseError error = sys::ParseError::Syntax;
    Value v = sys::parseValue(c.text, &error);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(v.is_discarded(), c.error != sys::ParseError::None) << c.name;
  }
}

}  // namespace
