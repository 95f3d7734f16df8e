// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfloat>
#include <limits>

// Doses depend on exact IEEE single and double arithmetic with no wider
// intermediates; refuse to build where that does not hold.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "floating-point expressions must be evaluated in their own type (FLT_EVAL_METHOD 0)"
#endif

namespace dose {

// The child's weight in kilograms, as single precision; zero and negative
// values pass through unchecked.
using Weight = float;

// Rounds a double to the nearest single, ties to even. A magnitude beyond the
// single range becomes an infinity, as IEEE narrowing does; spelled out here
// because C++ leaves an out-of-range conversion undefined.
constexpr float NarrowToSingle(double value) {
  // The largest single plus half its spacing: from here on, rounding gives infinity.
  constexpr double kOverflowThreshold = 0x1.ffffffp127;
  if (value >= kOverflowThreshold) return std::numeric_limits<float>::infinity();
  if (value <= -kOverflowThreshold) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace dose
