// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/rounding.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace dose {
namespace {

constexpr std::uint64_t kScale[] = {1, 10, 100};

// Works on the exact integers behind the value: value = m × 2^e, with m below
// 2^53, so m × scale fits in 64 bits and the halfway test is exact.
double RoundExact(double value, int places) {
  if (places < 0 || places > 2) throw std::invalid_argument("RoundHalfEven: places must be 0, 1 or 2");
  if (!std::isfinite(value) || value == 0.0) return value;

  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  constexpr int kBits = std::numeric_limits<double>::digits;
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
  const int shift = kBits - exponent;  // |value| = mantissa / 2^shift
  if (shift <= 0) return value;        // a whole number is already rounded

  const std::uint64_t scale = kScale[places];
  const std::uint64_t scaled = mantissa * scale;  // |value| × scale = scaled / 2^shift
  std::uint64_t rounded = 0;
  if (shift < 64) {
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t remainder = scaled & ((half << 1) - 1);
    rounded = scaled >> shift;
    if (remainder > half || (remainder == half && (rounded & 1) != 0)) ++rounded;
  }  // else scaled < 2^60 lies below half of 2^shift: rounds to 0

  // Above 2^53 the quotient below would not be exact; there the value is at
  // least 2^46, its neighbours are more than 0.01 apart, and so the value
  // itself is the nearest double to its rounding.
  if (rounded > (std::uint64_t{1} << kBits)) return value;
  const double magnitude = static_cast<double>(rounded) / static_cast<double>(scale);
  return std::copysign(magnitude, value);
}

}  // namespace

double RoundHalfEven(double value, int places) { return RoundExact(value, places); }

float RoundHalfEven(float value, int places) {
  // Exact in double, and narrowing its rounding cannot round twice: unless
  // k / 100 or k / 10 is exact, its binary fraction repeats with a short
  // period, so the double never lands on a halfway point between singles.
  return static_cast<float>(RoundExact(static_cast<double>(value), places));
}

}  // namespace dose
