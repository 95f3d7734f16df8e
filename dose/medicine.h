// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dose {

// In the order of the calculator's buttons, left to right.
enum class Medicine { Depon, Panadol, Ponstan, Augmentin, Algofren, Atarax };

inline constexpr std::array<Medicine, 6> kAllMedicines = {
    Medicine::Depon,     Medicine::Panadol,  Medicine::Ponstan,
    Medicine::Augmentin, Medicine::Algofren, Medicine::Atarax,
};

// The warning shown with a dose about the wait before the next one. The
// words are the callers' (texts/dose_words.h): the dose code has no language.
enum class IntervalMessage { FourHours, TwelveHours };

// The outcome of one calculation.
struct DoseResult {
  float dose;
  std::string text;                        // FormatDose of the dose
  std::optional<IntervalMessage> message;  // none: leave the shown message as it is
};

// Raised instead of a result when the weight is beyond the single range.
// what() is for developers; what a user reads is the callers' to say.
class DoseOverflowError : public std::overflow_error {
 public:
  DoseOverflowError();
};

// The wait before the next dose that the medicine's rule names, in hours;
// none where the rule names no wait (it leaves the shown message as it is).
std::optional<int> WaitHours(Medicine medicine);

// Reads the weight text, applies the medicine's rule and writes the dose with
// the given decimal separator. Throws DoseOverflowError for an infinite weight.
DoseResult ComputeDose(Medicine medicine, std::string_view weight_text, std::string_view decimal_separator);

}  // namespace dose
