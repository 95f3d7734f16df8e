// SPDX-License-Identifier: GPL-3.0-or-later
// The words for what the dose code reports, which has no language of its own:
// the windows and the page's binding say them the same way. A weight too large
// (dose::DoseOverflowError) is told by calculator::kTooHeavyReason.
#pragma once

#include <stdexcept>
#include <string_view>

#include "dose/medicine.h"
#include "texts/texts.h"

namespace texts {

// The sentence shown with a dose about the wait its rule names, UTF-8.
constexpr std::string_view IntervalMessageText(dose::IntervalMessage message) {
  switch (message) {
    case dose::IntervalMessage::FourHours:
      return calculator::wait::kFourHours;
    case dose::IntervalMessage::TwelveHours:
      return calculator::wait::kTwelveHours;
  }
  throw std::invalid_argument("IntervalMessageText: unknown message");
}

}  // namespace texts
