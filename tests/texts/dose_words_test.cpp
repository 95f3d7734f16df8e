// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/dose_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dose/medicine.h"

namespace {

// The sentence shown with a dose names the same hours as the page's "not
// before" time, which comes from dose::WaitHours.
TEST(DoseWords, EachWaitSentenceNamesTheRulesHours) {
  for (const dose::Medicine medicine : dose::kAllMedicines) {
    const std::optional<dose::IntervalMessage> message = dose::ComputeDose(medicine, "10", ".").message;
    const std::optional<int> hours = dose::WaitHours(medicine);
    ASSERT_EQ(message.has_value(), hours.has_value()) << "medicine " << static_cast<int>(medicine);
    if (!message) continue;
    const std::string_view sentence = texts::IntervalMessageText(*message);
    // The number as a word of its own: "12 ώρες" is no sentence of 2 hours.
    const std::size_t at = sentence.find(std::to_string(*hours) + " ώρες");
    EXPECT_TRUE(at != std::string_view::npos && at > 0 && sentence[at - 1] == ' ')
        << "medicine " << static_cast<int>(medicine) << ": " << sentence;
  }
}

}  // namespace
