/*
 * Reads decimal text into whole cents and writes cents back as text. parse collects the
 * significant digits and the place of the point, keeps the digits up to the cents and rounds by
 * the next one. Arithmetic runs in 128 bits and saturates to the 64-bit range.
 */
#include "logic/core/money/Money.h"

#include <limits>

namespace core {

namespace {

constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinCents = std::numeric_limits<std::int64_t>::min();

// Clamps a wide result to the int64 range instead of wrapping.
std::int64_t saturated(__int128 v) {
  if (v > kMaxCents) return kMaxCents;
  if (v < kMinCents) return kMinCents;
  return static_cast<std::int64_t>(v);
}

// Past this the amount is 0 or beyond the range either way.
constexpr long long kMaxExponent = 1000000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Money Money::parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The significant digits, and where the decimal point falls among them.
  std::string digits;
  long long point = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Leading zeros are dropped and point counts the whole-part digits kept; for example, "012.5"
    // gives digits "125" and point 2.
    if (digits.empty() && text[i] == '0') continue;
    digits += text[i];
    ++point;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      // Zeros after the point that come before any nonzero digit move point left instead; for
      // example, "0.005" gives digits "5" and point -2.
      if (digits.empty() && text[i] == '0') {
        --point;
        continue;
      }
      digits += text[i];
    }
  }
  // An exponent ("1e-05", "2E+3") moves the point; an "e" without digits after it ends the number.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool down = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) down = text[j++] == '-';
    if (j < text.size() && isDigit(text[j])) {
      long long exponent = 0;
      for (; j < text.size() && isDigit(text[j]); ++j) {
        // Later digits are still read but stop growing the exponent, so a huge exponent cannot
        // overflow.
        if (exponent < kMaxExponent) exponent = exponent * 10 + (text[j] - '0');
      }
      point += down ? -exponent : exponent;
    }
  }
  if (digits.empty()) return Money();
  // Whole cents are the digits before point + 2; the next one rounds half up.
  const long long centDigits = point + 2;
  __int128 cents = 0;
  // For "0.125" (digits "125", point 0), centDigits is 2, which gives 12; the next digit, 5,
  // rounds it to 13. For "12.5", centDigits is 4, which gives 1250 with zero fill. The loop stops
  // once past kMaxCents, and saturated clamps the result.
  for (long long k = 0; k < centDigits && cents <= kMaxCents; ++k)
    cents = cents * 10 + (k < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(k)] - '0' : 0);
  // A negative centDigits, as with "1e-05" (point -4), leaves 0 with no rounding.
  if (centDigits >= 0 && centDigits < static_cast<long long>(digits.size()) &&
      digits[static_cast<size_t>(centDigits)] >= '5')
    cents += 1;
  return Money(saturated(negative ? -cents : cents));
}

Money Money::of(const Value& value) {
  // Integers skip the text path: 7 becomes 700 cents.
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
