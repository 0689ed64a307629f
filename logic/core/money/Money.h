#pragma once
// Exact money: amounts are whole cents, parsed from the back end's decimal texts and shown with
// two decimals. Never binary floating point.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace core {

class Money {
 public:
  Money() = default;
  static Money fromCents(std::int64_t cents) { return Money(cents); }
  // A decimal text's leading number after blanks ("12.5", "-3", "0.125", "7元"), with any
  // exponent ("1e-05", "1.5E+3"); digits past the second decimal round half up (away from zero).
  // No number reads as 0; values beyond the range saturate.
  static Money parse(std::string_view text);
  // A number's value, or a text's as parse(); anything else is 0.
  static Money of(const Value& value);

  std::int64_t cents() const { return cents_; }
  // "1234567.89", "-0.50", "0.00".
  std::string text() const;

  Money operator+(Money other) const;
  Money& operator+=(Money other) { return *this = *this + other; }
  // The amount times a whole count, saturating.
  Money times(std::int64_t count) const;
  friend bool operator==(Money, Money) = default;
  friend auto operator<=>(Money, Money) = default;

 private:
  explicit Money(std::int64_t cents) : cents_(cents) {}
  std::int64_t cents_ = 0;
};

}  // namespace core
