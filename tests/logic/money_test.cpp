/*
 * Tests Money, an amount kept as a signed 64-bit count of cents. Parsing reads decimal or exponent
 * text, ignores leading blanks and trailing non-numeric characters, rounds halves away from zero
 * to a cent, treats unreadable text as zero and clamps anything past the 64-bit range. Money::of
 * applies the same reading to each JSON kind, and sums and products stay exact and saturate at the
 * range ends.
 */
#include "logic/core/money/Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using core::Money;

// One input text and the two-decimal text text() must give for it.
struct ParseCase {
  const char* text;
  const char* shown;
};

// 0.125 is 12.5 cents and rounds to 13, -0.125 to -13, so halves go away from zero; 0.999 carries
// to 1.00. The 23-digit text exceeds the int64 count and clamps to 9223372036854775807 cents,
// shown as 92233720368547758.07.
TEST(MoneyTest, ParsesDecimalTextsExactly) {
  const ParseCase cases[] = {
      {"12.5", "12.50"},
      {"33333.33", "33333.33"},
      {"1234567.89", "1234567.89"},
      {"0.125", "0.13"},
      {"0.124", "0.12"},
      {"-0.125", "-0.13"},
      {"  7元", "7.00"},
      {"", "0.00"},
      {"abc", "0.00"},
      {".5", "0.50"},
      {"+3.1", "3.10"},
      {"0.999", "1.00"},
      {"99999999999999999999999", "92233720368547758.07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::parse(c.text).text(), c.shown) << c.text;
  }
}

// Amounts in exponent form, as a number's text form gives them, read as their value.
TEST(MoneyTest, ReadsTheExponentFormAsItsValue) {
  // The exponent moves the decimal point before rounding: "0.0125e1" is 0.125 and rounds to 0.13,
  // "4.9e-3" is 0.49 cents and rounds to 0. Huge exponents clamp, the negative one to the minimum
  // ending in .08, and an exponent marker with no digits is dropped so the mantissa stands.
  const ParseCase cases[] = {
      {"1e-05", "0.00"},
      {"5e-3", "0.01"},
      {"4.9e-3", "0.00"},
      {"1.25E+2", "125.00"},
      {"1e2", "100.00"},
      {"1e17", "92233720368547758.07"},
      {"1.8446744073709552e+19", "92233720368547758.07"},
      {"-1e17", "-92233720368547758.08"},
      {"1.5e-1", "0.15"},
      {"0.0125e1", "0.13"},
      {"1e999999999999", "92233720368547758.07"},
      {"1e-999999999999", "0.00"},
      {"0e999999999999", "0.00"},
      {"7e", "7.00"},
      {"7e+", "7.00"},
      {"7e元", "7.00"},
      {"000.00012345e4", "1.23"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::parse(c.text).text(), c.shown) << c.text;
  }
  // Numbers that JSON hands over in their exponent form.
  EXPECT_EQ(Money::of(Value(0.00001)).text(), "0.00");
  // 1e17 is 10^19 cents, past the int64 maximum of about 9.22e18, so it clamps.
  EXPECT_EQ(Money::of(Value(1e17)).text(), "92233720368547758.07");
  // 2^64 does not fit even an unsigned 64-bit integer, yet still clamps instead of reading as
  // zero.
  EXPECT_EQ(Money::of(sys::parseValue("18446744073709551616")).text(), "92233720368547758.07");
  EXPECT_EQ(Money::of(Value(1.5e3)).text(), "1500.00");
}

// Text, integers and doubles read as amounts; an object, null or a list reads as zero.
TEST(MoneyTest, ValuesOfEveryJsonKind) {
  EXPECT_EQ(Money::of(Value("19.90")).text(), "19.90");
  EXPECT_EQ(Money::of(Value(12)).text(), "12.00");
  EXPECT_EQ(Money::of(Value(12.5)).text(), "12.50");
  EXPECT_EQ(Money::of(Value::object()).text(), "0.00");
  EXPECT_EQ(Money::of(Value(nullptr)).text(), "0.00");
  EXPECT_EQ(Money::of(Value::array({1})).text(), "0.00");
}

// 3333333 cents times 3 is 9999999 cents exactly, and ten 0.1s sum to exactly 100 cents, which
// binary doubles would not give. Doubling the largest cent count saturates at that maximum instead
// of wrapping to a negative value.
TEST(MoneyTest, SumsAndProductsStayExact) {
  EXPECT_EQ(Money::parse("33333.33").times(3).text(), "99999.99");
  Money sum;
  for (int i = 0; i < 10; ++i) sum += Money::parse("0.1");
  EXPECT_EQ(sum, Money::parse("1"));
  EXPECT_EQ(Money::fromCents(std::numeric_limits<std::int64_t>::max()).times(2).cents(),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((Money::parse("-1.5") + Money::parse("1.25")).text(), "-0.25");
}

}  // namespace
