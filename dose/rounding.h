// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace dose {

// Rounds to `places` decimal places (0, 1 or 2), halfway cases to the even
// neighbour. The decision is taken on the exact binary value, so 0.015 (which
// is stored just below 0.015) gives 0.01 even though 0.015 × 100 computed in
// double is exactly 1.5. The result is the representable value nearest to
// the rounded decimal, in the precision of the argument. Throws
// std::invalid_argument for other places.
float RoundHalfEven(float value, int places);
double RoundHalfEven(double value, int places);

}  // namespace dose
