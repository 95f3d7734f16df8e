// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/reading.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Pins down how typed weight text becomes a single: blanks are skipped, the longest leading number
// is read with a point as the decimal mark, and whatever follows is ignored, so text without a
// leading number gives 0. Each row passes through ReadWeight and is compared by value and by sign.
// A last test repeats two readings under a Greek locale, which is process-wide state and is put
// back at the end.
struct ReadingCase {
  const char* name;
  // A std::string, because some rows build hundreds of digits at run time.
  std::string text;
  float expected;
};

void PrintTo(const ReadingCase& row, std::ostream* out) { *out << row.name; }

class ReadWeightTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(ReadWeightTest, ReadsLeadingNumber) {
  const ReadingCase& c = GetParam();
  const float read = dose::ReadWeight(c.text);
  EXPECT_EQ(read, c.expected) << "text: \"" << c.text << '"';
  // -0.0f equals 0.0f, so the comparison above cannot see a lost sign; "-0" and "-1e-50" must keep
  // theirs.
  EXPECT_EQ(std::signbit(read), std::signbit(c.expected)) << "text: \"" << c.text << '"';
}

// A weight too large for a single is expected to read as infinity rather than throw.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The largest single is about 3.4028234664e38, and text from halfway to the next step,
// 3.4028235677973366e38, upward becomes infinity. Just above 2^24 singles are 2 apart: 16777217 is
// a tie and goes to 16777216, an excess of 0.000001 lifts it to 16777218, but 0.0000000001 is
// below a double's step there and vanishes. Digits and exponent must be weighed together: 500
// zeros after the point and then 1e501 make exactly 1, though an exponent of 501 alone is far out
// of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWeightTest,
    testing::Values(
        ReadingCase{"Empty", "", 0.0f}, ReadingCase{"OnlyBlanks", "  \t\n ", 0.0f},
        ReadingCase{"Whole", "10", 10.0f}, ReadingCase{"PointDecimal", "12.5", 12.5f},
        ReadingCase{"CommaStopsReading", "12,5", 12.0f}, ReadingCase{"UnitAfterNumber", "7.3kg", 7.3f},
        ReadingCase{"LeadingBlank", " 7", 7.0f}, ReadingCase{"BlankInsideNumber", "1 2", 12.0f},
        ReadingCase{"TabsAndLineFeedsInside", "\t1\n2.\t5", 12.5f},
        ReadingCase{"BlankAfterSign", "- 4", -4.0f}, ReadingCase{"Negative", "-4", -4.0f},
        ReadingCase{"ExplicitPlus", "+3", 3.0f}, ReadingCase{"NegativeZeroKeepsSign", "-0", -0.0f},
        ReadingCase{"SignOnly", "-", 0.0f}, ReadingCase{"DoubleSign", "+-5", 0.0f},
        ReadingCase{"LeadingPoint", ".5", 0.5f}, ReadingCase{"TrailingPoint", "5.", 5.0f},
        ReadingCase{"PointOnly", ".", 0.0f}, ReadingCase{"SecondPointStops", "1.2.3", 1.2f},
        ReadingCase{"LeadingZeros", "000012.50", 12.5f}, ReadingCase{"SmallFraction", "0.005", 0.005f},
        ReadingCase{"Exponent", "1e1", 10.0f}, ReadingCase{"CapitalExponent", "2.5E2", 250.0f},
        ReadingCase{"NegativeExponent", "125e-2", 1.25f}, ReadingCase{"PlusExponent", "1e+2", 100.0f},
        ReadingCase{"BlanksAroundExponent", "1 e - 1", 0.1f},
        ReadingCase{"ExponentWithoutDigits", "3e", 3.0f}, ReadingCase{"ExponentSignOnly", "3e+", 3.0f},
        ReadingCase{"ExponentThenJunk", "3ex", 3.0f}, ReadingCase{"PointAfterExponentStops", "1e2.5", 100.0f},
        ReadingCase{"LetterFirst", "kg 7", 0.0f}, ReadingCase{"ExponentLetterFirst", "e5", 0.0f},
        ReadingCase{"InfinityWord", "inf", 0.0f}, ReadingCase{"InfinityLong", "Infinity", 0.0f},
        ReadingCase{"NotANumber", "nan", 0.0f}, ReadingCase{"SignedInfinityWord", "-inf", 0.0f},
        ReadingCase{"HexPrefix", "0x10", 0.0f}, ReadingCase{"AmpersandPrefix", "&H10", 0.0f},
        ReadingCase{"OtherExponentLetter", "1d2", 1.0f}, ReadingCase{"GreekLettersAfter", "7.5 κιλά", 7.5f},
        ReadingCase{"CarriageReturnStops", "1\r2", 1.0f},
        ReadingCase{"NonBreakingSpaceStops",
                    "1\xC2\xA0"
                    "2",
                    1.0f},
        ReadingCase{"SevenPointThreeNarrowed", "7.3", 7.30000019073486328125f},
        // Ties on the last bit of the single go to the even neighbour.
        ReadingCase{"NarrowingTieToEven", "16777217", 16777216.0f},
        ReadingCase{"NarrowingAboveTie", "16777217.000001", 16777218.0f},
        // Read as a double first: the tiny excess is lost before narrowing.
        ReadingCase{"ReadAsDoubleThenNarrowed", "16777217.0000000001", 16777216.0f},
        ReadingCase{"LargestSingle", "3.4028234663852886e38", std::numeric_limits<float>::max()},
        ReadingCase{"JustBelowOverflow", "3.402823567797336e38", std::numeric_limits<float>::max()},
        ReadingCase{"HalfwayToOverflowRoundsUp", "3.4028235677973366e38", kInf},
        ReadingCase{"OverflowsSingle", "3.5e38", kInf}, ReadingCase{"OverflowsDouble", "1e400", kInf},
        ReadingCase{"NegativeOverflow", "-1e39", -kInf},
        ReadingCase{"HugeExponent", "1e99999999999999999999999", kInf},
        ReadingCase{"TinyExponent", "1e-99999999999999999999999", 0.0f},
        ReadingCase{"NegativeUnderflow", "-1e-50", -0.0f},
        ReadingCase{"LongZerosBalanceExponent", "0." + std::string(500, '0') + "1e501", 1.0f},
        ReadingCase{"ManyDigits", "1" + std::string(400, '0') + "e-400", 1.0f},
        ReadingCase{"ZeroWithHugeExponent", "0e99999", 0.0f}),
    [](const testing::TestParamInfo<ReadingCase>& row) { return std::string(row.param.name); });

// Under a Greek locale the C library reads "12.5" as 12; the calculator must not.
TEST(ReadWeightLocale, IgnoresGreekNumericLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once: a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = previous ? previous : "C";
  // The Windows C runtime names the locale in its own way.
  const bool greek = std::setlocale(LC_ALL, "el_GR.UTF-8") || std::setlocale(LC_ALL, "Greek_Greece.1253");
  ASSERT_TRUE(greek) << "the el_GR.UTF-8 locale is missing: run scripts/install-deps.sh";
  // Proves that the locale took effect; otherwise the checks below would pass without testing
  // anything.
  ASSERT_EQ(std::strtod("12.5", nullptr), 12.0) << "the Greek locale should make strtod stop at the point";
  EXPECT_EQ(dose::ReadWeight("12.5"), 12.5f);
  EXPECT_EQ(dose::ReadWeight("12,5"), 12.0f);
  // The locale belongs to the whole process, so later tests would otherwise run under the Greek
  // one.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
