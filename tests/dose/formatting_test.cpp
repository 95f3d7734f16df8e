// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/formatting.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks how a single-precision dose is turned into text, with rows for each rule: at most seven
// significant digits, no trailing zeros, no sign on zero, and an exponent outside the plain range.
// Each row goes through FormatDose with its own separator, and the result must match the expected
// text byte for byte.
struct FormattingCase {
  const char* name;
  float value;
  // Text rather than one character, since one row uses a separator of two bytes.
  const char* separator;
  const char* expected;
};

void PrintTo(const FormattingCase& row, std::ostream* out) { *out << row.name; }

class FormatDoseTest : public testing::TestWithParam<FormattingCase> {};

TEST_P(FormatDoseTest, Writes) {
  const FormattingCase& c = GetParam();
  EXPECT_EQ(dose::FormatDose(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDoseTest,
    testing::Values(FormattingCase{"PointSeparator", 6.25f, ".", "6.25"},
                    FormattingCase{"CommaSeparator", 6.25f, ",", "6,25"},
                    FormattingCase{"MultiByteSeparator", 6.25f, "\xD9\xAB",
                                   "6\xD9\xAB"
                                   "25"},
                    FormattingCase{"WholeHasNoSeparator", 5.0f, ",", "5"},
                    FormattingCase{"TrailingZerosDropped", 12.5f, ".", "12.5"},
                    FormattingCase{"SingleNoiseHidden", 2.67f, ".", "2.67"},
                    FormattingCase{"SevenPointThreeHalved", 7.3f / 2, ".", "3.65"},
                    FormattingCase{"OneThird", 1.0f / 3, ".", "0.3333333"},
                    FormattingCase{"TwoThirdsRoundsUp", 2.0f / 3, ",", "0,6666667"},
                    FormattingCase{"Zero", 0.0f, ".", "0"}, FormattingCase{"NegativeZero", -0.0f, ".", "0"},
                    FormattingCase{"Negative", -6.25f, ",", "-6,25"},
                    FormattingCase{"SevenDigitsPlain", 1234567.0f, ".", "1234567"},
                    FormattingCase{"SevenSignificantDigits", 123.456789f, ".", "123.4568"},
                    FormattingCase{"SmallPlain", 0.0001f, ".", "0.0001"},
                    FormattingCase{"TooSmallForPlain", 0.00001f, ".", "1E-05"},
                    FormattingCase{"TooLargeForPlain", 10000000.0f, ".", "1E+07"},
                    FormattingCase{"TieAtSeventhDigitToEven", 12345675.0f, ",", "1,234568E+07"},
                    FormattingCase{"LargestSingle", std::numeric_limits<float>::max(), ",", "3,402823E+38"},
                    FormattingCase{"NegativeHuge", -1.5e20f, ".", "-1.5E+20"}),
    [](const testing::TestParamInfo<FormattingCase>& row) { return std::string(row.param.name); });

}  // namespace
