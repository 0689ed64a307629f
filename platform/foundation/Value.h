#pragma once
// Dictionaries, lists and answers of the back end. Objects keep their keys in byte order,
// which is the order the request signature and the form body need.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using Value = nlohmann::json;

namespace sys {

// Integer value of a text: leading blanks, an optional sign, then digits; 0 when there are none.
long long intValueOfText(std::string_view text);
// Floating value of a text: leading blanks, then the longest leading decimal number; 0 when there is none.
double doubleValueOfText(std::string_view text);

// Objects and lists nested deeper than this are refused when parsed (copying, comparing and
// printing a value recurse once per level).
inline constexpr int kMaxValueDepth = 64;

enum class ParseError { None, Syntax, TooDeep };

// Parses JSON text whose objects and lists nest at most `maxDepth` levels (a bare scalar is
// level 0, "{}" level 1). Anything else (a raw NUL byte included) answers a discarded value
// and says why in `error`.
// Never throws.
Value parseValue(std::string_view text, ParseError* error = nullptr, int maxDepth = kMaxValueDepth);

// Integer value of a value: a number's whole value (towards zero, saturating at the ends of the
// long long range; NaN is 0), a text's integer value, true as 1, else 0.
long long intValue(const Value& v);
// Floating value of a value: a number as it is, a text's floating value, else 0.
double doubleValue(const Value& v);
// Text form: a text unchanged, an integer as its decimal text, a floating number in its shortest
// form ("1.5", "2"), true/false as "1"/"0"; null, objects and lists as "".
std::string textValue(const Value& v);

// Member of an object, or null when v is not an object or has no such key. Never throws.
const Value& member(const Value& v, std::string_view key);
// The text form of a member ("" when absent or null).
std::string memberText(const Value& v, std::string_view key);

// A deep copy without any null inside (null members and list entries are dropped).
Value withoutNulls(const Value& v);

}  // namespace sys
