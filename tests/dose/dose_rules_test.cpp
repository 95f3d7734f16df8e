// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "dose/medicine.h"
#include "dose/reading.h"

namespace {

using dose::IntervalMessage;
using dose::Medicine;

// Doses in button order: Depon, Panadol, Ponstan, Augmentin, Algofren, Atarax.
struct DoseRow {
  const char* name;
  const char* weight;
  // One expected text per medicine. The array takes its length from kAllMedicines, so a row
  // written with too few texts still compiles and ends in null pointers.
  std::array<const char*, dose::kAllMedicines.size()> doses;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name.
void PrintTo(const DoseRow& row, std::ostream* out) { *out << row.name; }

class DoseTableTest : public testing::TestWithParam<DoseRow> {};

TEST_P(DoseTableTest, MatchesReferenceTable) {
  const DoseRow& row = GetParam();
  for (std::size_t i = 0; i < dose::kAllMedicines.size(); ++i) {
    // A fatal check, so a null left by a short row never reaches the comparison below.
    ASSERT_NE(row.doses[i], nullptr) << "no expected dose for medicine " << i;
    EXPECT_EQ(dose::ComputeDose(dose::kAllMedicines[i], row.weight, ".").text, row.doses[i])
        << "medicine " << i << ", weight \"" << row.weight << '"';
  }
}

// The last argument turns each row's name into part of its test's name, so names must be unique
// and hold no point or minus sign: hence SevenPointThree. "12,5" is expected to give the doses of
// 12, not of 12.5: Depon 12 × 0.625 = 7.5, where 12.5 would give 7.8125.
INSTANTIATE_TEST_SUITE_P(
    Weights, DoseTableTest,
    testing::Values(
        DoseRow{"Zero", "0", {"0", "0", "0", "0", "0", "0"}},
        DoseRow{"Three", "3", {"1.875", "1", "1.5", "0.8", "1.5", "2"}},
        DoseRow{"Five", "5", {"3.125", "2", "2.5", "1.33", "2.5", "2"}},
        DoseRow{"SevenPointThree", "7.3", {"4.5625", "3", "3.65", "1.95", "3.65", "4"}},
        DoseRow{"Ten", "10", {"6.25", "5", "5", "2.67", "5", "5"}},
        DoseRow{"TwelveAndAHalf", "12.5", {"7.8125", "6", "6.25", "3.33", "6.25", "6"}},
        DoseRow{"Twenty", "20", {"12.5", "9", "10", "5.33", "10", "10"}},
        DoseRow{"TwentyFive", "25", {"15.625", "12", "12.5", "6.67", "10", "12"}},
        DoseRow{"FortyEight", "48", {"30", "22", "24", "12.8", "10", "24"}},
        DoseRow{"CommaReadsWhole", "12,5", {"7.5", "6", "6", "3.2", "6", "6"}},
        DoseRow{"Empty", "", {"0", "0", "0", "0", "0", "0"}},
        DoseRow{"Letters", "abc", {"0", "0", "0", "0", "0", "0"}},
        DoseRow{"NegativeTen", "-10", {"-6.25", "-5", "-5", "-2.67", "-5", "-5"}},
        // Negative results that round to zero are shown as 0, never -0.
        DoseRow{"SmallNegative", "-0.1", {"-0.0625", "0", "-0.05", "-0.03", "-0.05", "0"}},
        DoseRow{"HugeWeight", "1e30", {"6.25E+29", "4.6875E+29", "5E+29", "2.666667E+29", "10", "5E+29"}}),
    [](const testing::TestParamInfo<DoseRow>& row) { return std::string(row.param.name); });

// The weight has no separator of its own, so only the written result is tested here; a whole dose
// such as 5 shows none.
TEST(ComputeDose, UsesGivenDecimalSeparator) {
  EXPECT_EQ(dose::ComputeDose(Medicine::Depon, "10", ",").text, "6,25");
  EXPECT_EQ(dose::ComputeDose(Medicine::Augmentin, "10", ",").text, "2,67");
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "10", ",").text, "5");
}

TEST(ComputeDose, DoseIsTheNarrowedValue) {
  // Exact equality is sound because halving a float of this size loses no bits.
  EXPECT_EQ(dose::ComputeDose(Medicine::Ponstan, "7.3", ".").dose, 7.3f / 2);
  // 2.6666… is already rounded to two decimals in the number itself, not just in its text.
  EXPECT_EQ(dose::ComputeDose(Medicine::Augmentin, "10", ".").dose, 2.67f);
}

// Each medicine's wait, in button order: the message its rule names (none:
// the shown message is left as it is) and the hours of that message, which
// the page's "not before" times use.
struct WaitRow {
  Medicine medicine;
  std::optional<IntervalMessage> message;
  std::optional<int> hours;
};
constexpr WaitRow kWaits[] = {
    {Medicine::Depon, IntervalMessage::FourHours, 4},
    {Medicine::Panadol, IntervalMessage::FourHours, 4},
    {Medicine::Ponstan, IntervalMessage::FourHours, 4},
    {Medicine::Augmentin, IntervalMessage::TwelveHours, 12},
    {Medicine::Algofren, std::nullopt, std::nullopt},
    {Medicine::Atarax, IntervalMessage::FourHours, 4},
};
// The loop below indexes kWaits by medicine, so a missing row would be read past the end of the
// array.
static_assert(std::size(kWaits) == dose::kAllMedicines.size(), "kWaits: one row for each medicine");

TEST(ComputeDose, EachRuleNamesItsWait) {
  for (std::size_t i = 0; i < dose::kAllMedicines.size(); ++i) {
    const WaitRow& row = kWaits[i];
    // The static_assert sees only the number of rows; this catches rows in the wrong order.
    ASSERT_EQ(row.medicine, dose::kAllMedicines[i]) << "kWaits is in button order, row " << i;
    EXPECT_EQ(dose::ComputeDose(row.medicine, "10", ".").message, row.message) << "medicine " << i;
    EXPECT_EQ(dose::WaitHours(row.medicine), row.hours) << "medicine " << i;
  }
}

// Ties go to the even neighbour: 2.5, 1.5, 12.5 and 22.5 before rounding.
TEST(ComputeDose, TiesRoundToEven) {
  // Rounding halves up would give 3 here and 13 and 23 for the 12.5 and 22.5 below; 1.5 and 7.5 go
  // up under either rule.
  EXPECT_EQ(dose::ComputeDose(Medicine::Atarax, "5", ".").dose, 2.0f);
  EXPECT_EQ(dose::ComputeDose(Medicine::Atarax, "3", ".").dose, 2.0f);
  EXPECT_EQ(dose::ComputeDose(Medicine::Atarax, "25", ".").dose, 12.0f);
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "48", ".").dose, 22.0f);
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "16", ".").dose, 8.0f);  // 7.5
}

TEST(ComputeDose, AlgofrenIsCappedAndPonstanIsNot) {
  // The weights close in on the cap from both sides: 19.99 halves to 9.995, 20 to exactly 10. The
  // last is near the largest float.
  for (const char* weight : {"19.99", "20", "20.0001", "30", "1e20", "3.4e38"}) {
    const float algofren = dose::ComputeDose(Medicine::Algofren, weight, ".").dose;
    const float ponstan = dose::ComputeDose(Medicine::Ponstan, weight, ".").dose;
    EXPECT_LE(algofren, 10.0f) << weight;
    // Both rules halve the weight, so Algofren must equal Ponstan's dose until that passes 10.
    EXPECT_EQ(algofren, std::fmin(ponstan, 10.0f)) << weight;
  }
  // Half of 30 is 15; without this, the loop would also pass if both medicines were capped.
  EXPECT_GT(dose::ComputeDose(Medicine::Ponstan, "30", ".").dose, 10.0f);
  EXPECT_EQ(dose::ComputeDose(Medicine::Algofren, "19.99", ".").text, "9.995");
}

// Each rule narrows only where it says; these weights tell the orders apart.
TEST(ComputeDose, NarrowsOnlyWhereTheRuleSays) {
  // Panadol narrows before rounding: for 9.6 kg the double is 4.50000018, the
  // single exactly 4.5, which rounds to the even 4.
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "9.6", ".").text, "4");
  // The double lies just below 13.5 and would round to 13; narrowed it is exactly 13.5, which goes
  // to the even 14.
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "28.8", ".").text, "14");
  // The opposite case: the double lies just above 16.5 and would round to 17, the narrowed value
  // to 16.
  EXPECT_EQ(dose::ComputeDose(Medicine::Panadol, "35.2", ".").text, "16");
  // Depon narrows once, at the end, not after every step.
  EXPECT_EQ(dose::ComputeDose(Medicine::Depon, "0.007", ".").dose, 0.0043750000186264515f);
  // Augmentin rounds the double, then narrows.
  EXPECT_EQ(dose::ComputeDose(Medicine::Augmentin, "7.3", ".").dose, 1.95f);
}

TEST(ComputeDose, OverflowForEveryMedicine) {
  for (const Medicine medicine : dose::kAllMedicines) {
    // All lie beyond the largest float, about 3.4028e38, and the last two beyond a double as well.
    // The weight itself must fit: half of 3.5e38 would fit a float, and Algofren's cap would hide
    // the excess, yet both must throw.
    for (const char* weight : {"1e39", "-1e39", "3.5e38", "1e400", "1e999999"}) {
      EXPECT_THROW(dose::ComputeDose(medicine, weight, "."), dose::DoseOverflowError) << weight;
    }
    // Just inside the float range, so the limit is pinned from both sides.
    EXPECT_NO_THROW(dose::ComputeDose(medicine, "3.4e38", "."));
    EXPECT_NO_THROW(dose::ComputeDose(medicine, "-3.4e38", "."));
  }
}

}  // namespace
