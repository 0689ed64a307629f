#include "logic/core/money/Money.h"

#include <limits>

namespace core {

namespace {

constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinCents = std::numeric_limits<std::int64_t>::min();

std::int64_t saturated(__int128 v) {
  if (v > kMaxCents) return kMaxCents;
  if (v < kMinCents) return kMinCents;
  return static_cast<std::int64_t>(v);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Money Money::parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  __int128 cents = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    if (cents <= kMaxCents) cents = cents * 10 + (text[i] - '0');
  }
  cents *= 100;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
      if (digits == 0) cents += (text[i] - '0') * 10;
      if (digits == 1) cents += text[i] - '0';
      if (digits == 2 && text[i] >= '5') cents += 1;
    }
  }
  return Money(saturated(negative ? -cents : cents));
}

Money Money::of(const Value& value) {
  if (value.is_number_integer()) return Money(saturated(static_cast<__int128>(sys::intValue(value)) * 100));
  if (value.is_number() || value.is_string()) return parse(sys::textValue(value));
  return Money();
}

std::string Money::text() const {
  const bool negative = cents_ < 0;
  unsigned __int128 magnitude = negative ? -static_cast<__int128>(cents_) : cents_;
  const unsigned fraction = static_cast<unsigned>(magnitude % 100);
  magnitude /= 100;
  std::string whole;
  do {
    whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  std::string out = negative ? "-" : "";
  out += whole;
  out += '.';
  out += static_cast<char>('0' + fraction / 10);
  out += static_cast<char>('0' + fraction % 10);
  return out;
}

Money Money::operator+(Money other) const { return Money(saturated(static_cast<__int128>(cents_) + other.cents_)); }

Money Money::times(std::int64_t count) const { return Money(saturated(static_cast<__int128>(cents_) * count)); }

}  // namespace core
