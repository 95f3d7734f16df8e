// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/rounding.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// An independent oracle: round the exact decimal expansion of the value as
// text, then let from_chars find the nearest representable value.
template <typename T>
T DecimalOracle(T value, int places) {
  // The 1100 decimals leave about 97 characters for the sign and the whole digits, enough for the
  // largest values tested against the oracle, near 2^60, which have 19. The value must be finite,
  // since the steps below rely on a decimal point.
  std::array<char, 1200> buffer{};
#ifdef __cpp_lib_to_chars
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                    1100)  // more than enough for an exact expansion
          .ptr;
#else
  // libc++ before 14 (Emscripten 3.1) has no floating-point to_chars; its C
  // library's printf writes the exact expansion too.
  char* const end =
      buffer.data() + std::snprintf(buffer.data(), buffer.size(), "%.1100f", static_cast<double>(value));
#endif
  std::string text(buffer.data(), end);
  const bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  // Digits to keep, with the point taken out so that a carry can run through them. At two places
  // 0.375 gives kept "037" and a rest of 5 and zeros: a tie after an odd digit, so it becomes
  // "038", while 0.125 stays at "012".
  std::string kept = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(places));
  const std::string rest = text.substr(point + 1 + static_cast<std::size_t>(places));
  // Any nonzero digit after the 5, however far along, puts the value above half; that is why the
  // expansion has to be exact.
  const bool above_half =
      rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  const bool exactly_half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
  const bool odd = (kept.back() - '0') % 2 != 0;
  if (above_half || (exactly_half && odd)) {
    // Adds one in the last place by hand: trailing 9s turn to 0 and the digit before them goes up.
    // If all were 9s a new leading 1 is needed, as when 99.5 goes from "99" to "100".
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept = "1" + kept;
    } else {
      ++kept[i - 1];
    }
  }
  // Counted from the right after the carry, because the text may have grown: "999" at two places
  // becomes "1000" and then 10.00.
  const std::size_t whole = kept.size() - static_cast<std::size_t>(places);
  kept = kept.substr(0, whole) + "." + kept.substr(whole);
  T result{};
#ifdef __cpp_lib_to_chars
  std::from_chars(kept.data(), kept.data() + kept.size(), result);
#else
  // Parsed straight into T: going through a double first could round a single twice.
  if constexpr (std::is_same_v<T, float>) {
    result = std::strtof(kept.c_str(), nullptr);
  } else {
    result = std::strtod(kept.c_str(), nullptr);
  }
#endif
  return negative ? -result : result;
}

struct RoundingCase {
  const char* name;
  double value;
  int places;
  double expected;
};

void PrintTo(const RoundingCase& row, std::ostream* out) { *out << row.name; }

class RoundHalfEvenTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundHalfEvenTest, DoubleAndSingle) {
  const RoundingCase& c = GetParam();
  EXPECT_EQ(dose::RoundHalfEven(c.value, c.places), c.expected);
  // The same decimal rounding for a single gives the single nearest to it.
  const auto single = static_cast<float>(c.value);
  // Only values a single holds exactly are repeated as singles: 2.5 is, but 0.015 would become
  // another number, with a rounding of its own.
  if (static_cast<double>(single) == c.value) {
    EXPECT_EQ(dose::RoundHalfEven(single, c.places), static_cast<float>(c.expected));
  }
}

// 0.49999999999999994 is the double just under a half, where adding 0.5 and cutting off would give
// 1. At 70368744177664, which is 2^46, doubles are 0.015625 apart, wider than a hundredth, so the
// nearest double to the rounded decimal is the value itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundHalfEvenTest,
    testing::Values(
        RoundingCase{"TwoAndAHalfToTwo", 2.5, 0, 2.0}, RoundingCase{"OneAndAHalfToTwo", 1.5, 0, 2.0},
        RoundingCase{"ThreeAndAHalfToFour", 3.5, 0, 4.0},
        RoundingCase{"TwentyTwoAndAHalfToTwentyTwo", 22.5, 0, 22.0},
        RoundingCase{"NegativeTieToEven", -2.5, 0, -2.0}, RoundingCase{"NegativeAboveHalf", -2.6, 0, -3.0},
        RoundingCase{"HalfToZero", 0.5, 0, 0.0}, RoundingCase{"BelowHalf", 0.49999999999999994, 0, 0.0},
        RoundingCase{"WholeUnchanged", 7.0, 0, 7.0}, RoundingCase{"TwoThirdsAtTwo", 2.6666667, 2, 2.67},
        RoundingCase{"ExactQuarterTieDown", 0.125, 2, 0.12},
        RoundingCase{"ExactQuarterTieUp", 0.375, 2, 0.38},
        // Both are stored off the halfway point, yet times 100 in double
        // gives exactly 1.5 and 2.5.
        RoundingCase{"StoredBelowHalfway", 0.015, 2, 0.01},
        RoundingCase{"StoredAboveHalfway", 0.025, 2, 0.03}, RoundingCase{"CarryIntoWhole", 9.996, 2, 10.0},
        RoundingCase{"TinyToZero", 1e-300, 2, 0.0}, RoundingCase{"HugeUnchanged", 1e300, 2, 1e300},
        RoundingCase{"CoarseGridUnchanged", 70368744177664.015625, 2, 70368744177664.015625}),
    [](const testing::TestParamInfo<RoundingCase>& row) { return std::string(row.param.name); });

TEST(RoundHalfEvenEdges, KeepsSignOfZeroAndNonFinite) {
  EXPECT_TRUE(std::signbit(dose::RoundHalfEven(-0.4, 0)));
  EXPECT_TRUE(std::signbit(dose::RoundHalfEven(-0.0f, 2)));
  EXPECT_TRUE(std::isinf(dose::RoundHalfEven(std::numeric_limits<double>::infinity(), 2)));
  EXPECT_TRUE(std::isnan(dose::RoundHalfEven(std::numeric_limits<float>::quiet_NaN(), 0)));
}

TEST(RoundHalfEvenEdges, RejectsUnsupportedPlaces) {
  EXPECT_THROW(dose::RoundHalfEven(1.0, 3), std::invalid_argument);
  EXPECT_THROW(dose::RoundHalfEven(1.0f, -1), std::invalid_argument);
}

// Values on and around every halfway point in the dose range, plus random
// values of every magnitude, against the decimal oracle.
TEST(RoundHalfEvenOracle, AgreesAroundHalfwayPoints) {
  for (const int places : {0, 2}) {
    const double unit = places == 0 ? 1.0 : 0.01;
    for (int k = -2000; k <= 20000; ++k) {
      const double halfway = (k + 0.5) * unit;
      // One representable step to either side of the product. With a unit of 0.01 the product
      // itself may miss the true halfway point, and the oracle then decides from the stored value.
      for (double v : {std::nextafter(halfway, -1e9), halfway, std::nextafter(halfway, 1e9)}) {
        ASSERT_EQ(dose::RoundHalfEven(v, places), DecimalOracle(v, places)) << v << " at " << places;
        const auto f = static_cast<float>(v);
        ASSERT_EQ(dose::RoundHalfEven(f, places), DecimalOracle(f, places)) << f << " at " << places;
        // Narrowing can merge the three doubles into one single, so the step below it is taken
        // among the singles themselves.
        const float below = std::nextafter(f, -1e9f);
        ASSERT_EQ(dose::RoundHalfEven(below, places), DecimalOracle(below, places)) << below;
      }
    }
  }
}

TEST(RoundHalfEvenOracle, AgreesOnRandomValues) {
  constexpr std::uint64_t kSeed = 20261213;
  SCOPED_TRACE(testing::Message() << "random values from seed " << kSeed);
  std::mt19937_64 random(kSeed);
  std::uniform_int_distribution<int> exponent(-30, 60);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // The exponent is drawn evenly, so small and large magnitudes both come up often, up to 2^60.
    const double v = std::ldexp(mantissa(random), exponent(random));
    const auto f = static_cast<float>(v);
    // One decimal place is tried only in this test.
    for (const int places : {0, 1, 2}) {
      ASSERT_EQ(dose::RoundHalfEven(v, places), DecimalOracle(v, places)) << v << " at " << places;
      ASSERT_EQ(dose::RoundHalfEven(f, places), DecimalOracle(f, places)) << f << " at " << places;
    }
  }
}

}  // namespace
