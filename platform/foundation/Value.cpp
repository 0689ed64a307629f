/*
 * Converts between texts, numbers and parsed JSON values under forgiving rules that never throw.
 * The text scanners read a leading number and saturate rather than overflow. parseValue refuses
 * raw NUL bytes and over-deep nesting before nlohmann's parser runs with exceptions off. intValue,
 * doubleValue and textValue turn any kind of value into a number or a text. member and
 * withoutNulls read and clean objects and lists.
 */
#include "platform/foundation/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sys {

namespace {
// Only the six ASCII blanks; unlike std::isspace the answer does not depend on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

long long intValueOfText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Digits gather in an unsigned value that freezes once the next step would pass LLONG_MAX; the
  // remaining digits are still consumed.
  unsigned long long n = 0;
  bool overflow = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Example: with n = 922337203685477580, digit 7 gives exactly LLONG_MAX while digit 8 sets
    // overflow, so "-9223372036854775808" saturates to LLONG_MIN, which is its own value.
    if (n > (static_cast<unsigned long long>(LLONG_MAX) - digit) / 10) overflow = true;
    if (!overflow) n = n * 10 + digit;
    ++i;
  }
  if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
  return negative ? -static_cast<long long>(n) : static_cast<long long>(n);
}

double doubleValueOfText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // digits counts both sides of the point, so ".5" and "5." are numbers but "-." gives 0; no
  // exponent is scanned, so "1e5" reads as 1.
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // Only the scanned prefix is copied, because strtod needs a NUL-terminated text and would
  // otherwise read past the view or take an exponent.
  std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

namespace {

// Deepest nesting of objects and lists outside texts; stops counting past `limit`.
int nestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      // A backslash skips the next character, so an escaped quote does not end the text.
      if (c == '\\') ++i;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      // Stopping here spares scanning the rest of a huge text; the answer is then limit + 1.
      if (deepest > limit) break;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Value parseValue(std::string_view text, ParseError* error, int maxDepth) {
  ParseError why = ParseError::None;
  Value v;
  // The parser reads a NUL as the end of its input; valid JSON text never holds one raw.
  if (text.find('\0') != std::string_view::npos) {
    why = ParseError::Syntax;
    v = Value(Value::value_t::discarded);
  } else if (nestingDepth(text, maxDepth) > maxDepth) {
    why = ParseError::TooDeep;
    v = Value(Value::value_t::discarded);
  } else {
    // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
    v = Value::parse(text, nullptr, false);
    if (v.is_discarded()) why = ParseError::Syntax;
  }
  if (error) *error = why;
  return v;
}

long long intValue(const Value& v) {
  if (v.is_number_unsigned()) {
    auto n = v.get<unsigned long long>();
    // Example: 2^64 - 1 saturates to LLONG_MAX.
    return n > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(n);
  }
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isnan(d)) return 0;
    // 2^63 is the first double past LLONG_MAX; -2^63 is LLONG_MIN itself.
    if (d >= 9223372036854775808.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    // In range, the cast drops the fraction towards zero, so -2.7 gives -2.
    return static_cast<long long>(d);
  }
  if (v.is_string()) return intValueOfText(v.get_ref<const std::string&>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return 0;
}

double doubleValue(const Value& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return doubleValueOfText(v.get_ref<const std::string&>());
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  return 0.0;
}

std::string textValue(const Value& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Whole values below 1e15 print as integers, so 2.0 gives "2"; other values use 15 significant
    // digits, so 0.1 gives "0.1" and 1e15 gives "1e+15".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
  }
  if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
  return "";
}

const Value& member(const Value& v, std::string_view key) {
  // The static null lets a missing member be answered by reference without a dangling temporary.
  static const Value null;
  if (!v.is_object()) return null;
  auto it = v.find(key);
  return it == v.end() ? null : *it;
}

std::string memberText(const Value& v, std::string_view key) { return textValue(member(v, key)); }

// Rebuilds each container rather than erasing in place, recursing once per level; objects keep
// their keys and lists keep the order of the entries they keep, so [1,null,2] becomes [1,2].
Value withoutNulls(const Value& v) {
  if (v.is_object()) {
    Value out = Value::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (!it->is_null()) out[it.key()] = withoutNulls(*it);
    return out;
  }
  if (v.is_array()) {
    Value out = Value::array();
    for (const auto& e : v)
      if (!e.is_null()) out.push_back(withoutNulls(e));
    return out;
  }
  return v;
}

}  // namespace sys
