// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/dose_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    const std::string sentence(texts::IntervalMessageText(*message));
    EXPECT_NE(sentence.find(" " + std::to_string(*hours) + " ώρες"), std::string::npos)
        << "medicine " << static_cast<int>(medicine) << ": " << sentence;
  }
}

}  // namespace
