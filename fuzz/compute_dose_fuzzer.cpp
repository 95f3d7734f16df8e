// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a typed weight, to every dose rule and checks what
// must hold for any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "dose/formatting.h"
#include "dose/medicine.h"
#include "dose/reading.h"

namespace {

void Require(bool condition, const char* what, std::string_view text) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s (input of %zu bytes)\n", what, text.size());
  std::abort();
}

// Below the normal range singles are spaced more widely than seven digits, so
// the text of a subnormal dose may name a neighbouring single instead.
bool BelowNormalRange(float value) {
  return value != 0.0f && std::fabs(value) < std::numeric_limits<float>::min();
}

// If `text` (as FormatDose writes it, point separator) is ±10^k, returns k.
bool PowerOfTen(std::string_view text, int& k) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t e = text.find('E');
  const std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  int ones = 0;
  int digits_before_point = 0;
  int position_of_one = 0;  // digits before the point, counted up to the 1
  bool after_point = false;
  int after = 0;
  for (const char c : mantissa) {
    if (c == '.') {
      after_point = true;
    } else if (c == '1') {
      ++ones;
      position_of_one = after_point ? -(after + 1) : digits_before_point;
      after_point ? ++after : ++digits_before_point;
    } else if (c == '0') {
      after_point ? ++after : ++digits_before_point;
    } else {
      return false;
    }
  }
  if (ones != 1) return false;
  // "1000": the 1 has three digits after it before the point.
  k = exponent + (position_of_one >= 0 ? digits_before_point - 1 - position_of_one : position_of_one);
  return true;
}

// "1E+28" names 10^28 exactly, but the single nearest to 10^28 lies more than
// half a seven-digit step (5e20) below it and so writes as "9.999999E+27". A
// text that is such a power of ten cannot read back to itself; every other
// text of a normal dose must.
bool PowerOfTenWithoutItsSingle(std::string_view text) {
  int k = 0;
  if (!PowerOfTen(text, k)) return false;
  const long double power = std::pow(10.0L, k);
  const long double nearest = std::strtof(("1E" + std::to_string(k)).c_str(), nullptr);
  return nearest < power * (1.0L - 5e-8L);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // The exception above must hold exactly where the round trip fails, among
  // the texts of every power of ten in the normal range: no wider, no narrower.
  for (int k = -37; k <= 38; ++k) {
    const float nearest = std::strtof(("1E" + std::to_string(k)).c_str(), nullptr);
    bool seen = false;
    for (const float dose : {std::nextafter(nearest, 0.0f), nearest, std::nextafter(nearest, HUGE_VALF)}) {
      const std::string written = dose::FormatDose(dose, ".");
      int power = 0;
      if (!PowerOfTen(written, power) || power != k) continue;
      seen = true;
      const bool reads_back = dose::FormatDose(dose::ReadWeight(written), ".") == written;
      if (reads_back == PowerOfTenWithoutItsSingle(written)) {
        std::fprintf(stderr, "the power-of-ten exception is wrong for %s\n", written.c_str());
        std::abort();
      }
    }
    if (!seen) {
      std::fprintf(stderr, "no dose near 1E%d is written as that power of ten\n", k);
      std::abort();
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const float weight = dose::ReadWeight(text);
  Require(!std::isnan(weight), "a weight is never NaN", text);

  for (const dose::Medicine medicine : dose::kAllMedicines) {
    try {
      const dose::DoseResult result = dose::ComputeDose(medicine, text, ".");
      Require(std::isfinite(weight), "an infinite weight must overflow", text);
      Require(std::isfinite(result.dose), "a finite weight gives a finite dose", text);
      Require(result.text == dose::FormatDose(result.dose, "."), "the text is the formatted dose", text);
      if (medicine == dose::Medicine::Algofren)
        Require(result.dose <= 10.0f, "Algofren is capped at 10", text);

      // Seven digits cannot name every single, but the written text must
      // read back as a single that writes the same text, and lie within
      // half a unit of its last digit of the dose.
      const float again = dose::ReadWeight(result.text);
      if (!BelowNormalRange(result.dose) && !PowerOfTenWithoutItsSingle(result.text)) {
        Require(dose::FormatDose(again, ".") == result.text, "the dose text reads back to itself", text);
      }
      const double slack = 6e-7 * std::fabs(result.dose) + std::numeric_limits<float>::denorm_min();
      Require(std::fabs(static_cast<double>(again) - result.dose) <= slack,
              "the dose text reads back close to the dose", text);
      Require(result.text != "-0", "never a negative zero", text);
    } catch (const dose::DoseOverflowError&) {
      Require(std::isinf(weight), "overflow only for an infinite weight", text);
    }
  }
  return 0;
}
