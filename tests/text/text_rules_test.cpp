/*
 * Fixes the behaviour of the text helpers: substrings by position, reading and writing of numbers,
 * rounding, searching and trimming. Most tests run small tables or single calls against results
 * written out by hand. Rounding and fixed decimals are also compared with the C library over
 * thousands of generated values. Malformed arguments are expected to raise a Failure with number
 * 5, while a position past the end just gives an empty text. The tests share no state.
 */
#include "text/text_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "failure/failure.h"

namespace xav {
namespace {

// A length that reaches too far is cut: from position 3 of "ABC" five characters give "C".
// Position 4, just past the end, gives an empty text and no Failure.
TEST(TextRules, PositionsCountFromOneAndReadNothingBeyondTheEnd) {
  struct Case {
    std::string_view text;
    long start;
    long length;
    std::string_view expected;
  } cases[] = {
      {"ABC SA 1250", 1, 3, "ABC"},
      {"ABC SA 1250", 5, 2, "SA"},
      {"ABC", 3, 5, "C"},
      {"ABC", 4, 1, ""},
      {"ABC", 99, 2, ""},
      {"", 1, 1, ""},
      {"ABC", 2, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mid(c.text, c.start, c.length), c.expected) << c.text << " " << c.start;
  }
  EXPECT_EQ(Mid("ABCDEF", 3), "CDEF");
  EXPECT_EQ(Mid("ABC", 4), "");
  EXPECT_EQ(Left("ABC", 5), "ABC");
  EXPECT_EQ(Right("ABCDEF", 2), "EF");
  EXPECT_EQ(Right("AB", 5), "AB");
  EXPECT_TRUE(CharIs("AB C", 3, ' '));
  EXPECT_FALSE(CharIs("AB", 3, ' '));
  // Position 0 is a plain false here, whereas Mid() raises a Failure for it.
  EXPECT_FALSE(CharIs("AB", 0, 'A'));
}

TEST(TextRules, MalformedRequestsAreIllegalFunctionCalls) {
  // Gives the Failure's number, or 0 when the call returns normally. An exception of another type
  // passes through and fails the test.
  const auto number_of = [](auto&& call) {
    try {
      call();
    } catch (const Failure& f) {
      return f.number();
    }
    return 0;
  };
  EXPECT_EQ(number_of([] { Mid("ABC", 0, 1); }), 5);
  EXPECT_EQ(number_of([] { Mid("ABC", 1, -1); }), 5);
  EXPECT_EQ(number_of([] { Mid("ABC", -3); }), 5);
  EXPECT_EQ(number_of([] { Left("ABC", -1); }), 5);
  EXPECT_EQ(number_of([] { FirstCharCode(""); }), 5);
  EXPECT_EQ(number_of([] { PlainNumber(std::numeric_limits<double>::infinity()); }), 5);
  // Where char is signed this byte is -79, so the code has to be taken as unsigned to give 177.
  EXPECT_EQ(FirstCharCode("\xb1"), 177);  // 8-bit codes are 0..255
}

// Reading skips leading spaces and stops at the first character that cannot continue the number:
// "1.5.7" ends at the second point, and "1E5" gives 1 because exponents are not read. Text without
// a leading number gives 0.
TEST(TextRules, NumericValueReadsTheLeadingNumber) {
  struct Case {
    std::string_view text;
    double value;
  } cases[] = {
      {"7H", 7},   {"RF", 0}, {"-5", -5},   {"", 0},   {"  150", 150},   {"2.0", 2}, {"1.5.7", 1.5}, {".5", 0.5},
      {"+12", 12}, {"-", 0},  {"12 3", 12}, {"5-", 5}, {"0515G25", 515}, {"1E5", 1}, {".", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << "'" << c.text << "'";
  // 400 nines exceed the largest double, about 1.8e308, and become infinity without a Failure.
  EXPECT_TRUE(std::isinf(NumericValue(std::string(400, '9'))));
}

// A zero before the point is dropped, negative zero loses its sign, and 1e17 is written out
// without an exponent.
TEST(TextRules, PlainFormShowsOnlyTheDigitsNeeded) {
  struct Case {
    double value;
    std::string_view text;
  } cases[] = {
      {7, "7"},        {-12, "-12"},   {0.5, ".5"},
      {-0.25, "-.25"}, {0, "0"},       {-0.0, "0"},
      {1015, "1015"},  {12.5, "12.5"}, {1e17, "100000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainNumber(c.value), c.text) << c.value;
}

TEST(TextRules, RoundingAndFixedDecimals) {
  // Halves go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(FixedDecimals(1015.0, 1), "1015.0");
  // The quotient is about 29.973.
  EXPECT_EQ(FixedDecimals(1015.0 / 33.86387, 2), "29.97");
  EXPECT_EQ(FixedDecimals(998.7, 1), "998.7");
}

// The two stand for the library's rules: nearbyint in the default rounding
// mode, and printf's "%.*f". Halves and near-halves of every size, values
// around 2^52, where a fraction ends, signs and zeros.
TEST(TextRules, RoundingAndFixedDecimalsAreTheLibrarysRules) {
  // 0.49999999999999994 is the largest double below a half; adding 0.5 and cutting the fraction
  // would wrongly give 1. 0x1p52 - 0.5 is the last double with a fraction, and its even neighbour
  // is 0x1p52.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                0x1p52,
                                -0x1p52,
                                0x1p52 - 0.5,
                                0x1p52 + 1,
                                0x1p53 + 2,
                                0x1p52 - 1.5,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::denorm_min(),
                                1012.25,
                                29.965,
                                0.125};
  // The fixed start gives the same values in each run, so a failure can be repeated. The unsigned
  // product wraps by definition.
  std::uint64_t state = 1;
  const auto next = [&] { return state = state * 6364136223846793005u + 1442695040888963407u; };
  for (int i = 0; i < 20000; ++i) {
    // The top six bits give a power of two from 2^0 to 2^63.
    const double scale = std::ldexp(1.0, static_cast<int>(next() >> 58));
    // Twenty random bits divided by powers of two stay exact, so true halves occur: 20 with a
    // scale of 1 gives 2.5.
    const double value = static_cast<double>(next() >> 44) / scale / 8;  // halves, quarters, eighths...
    values.push_back(i % 2 ? value : -value);
    values.push_back(value * 33.86387);
  }
  for (const double value : values) {
    const double rounded = RoundHalfEven(value);
    const double expected = std::nearbyint(value);
    // 0.0 == -0.0 holds, so the sign is compared too: -0.5 must round to -0.0.
    EXPECT_TRUE(rounded == expected && std::signbit(rounded) == std::signbit(expected)) << value;
    // Larger magnitudes, such as 1e300, are checked for rounding alone.
    if (std::fabs(value) > 1e20) continue;
    for (int decimals = 0; decimals <= 3; ++decimals) {
      char printed[400];
      std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
      EXPECT_EQ(FixedDecimals(value, decimals), printed) << value << " " << decimals;
    }
  }
  // NaN equals nothing, itself included, so it cannot go through the comparison above.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
  EXPECT_EQ(RoundHalfEven(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

TEST(TextRules, SearchingAndTrimming) {
  // Positions count from one, which leaves 0 free to mean not found.
  EXPECT_EQ(FindText("ABC FT 1", "FT"), 5);
  EXPECT_EQ(FindText("ABC", "X"), 0);
  // A match inside a longer word counts.
  EXPECT_TRUE(Contains("SKCLR", "CLR"));
  EXPECT_EQ(TrimSpaces("  A B  "), "A B");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces(" X\r\n"), "X\r\n");  // CR LF is no space
}

}  // namespace
}  // namespace xav
