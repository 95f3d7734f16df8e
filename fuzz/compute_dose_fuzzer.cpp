// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a typed weight, to every dose rule and checks what
// must hold for any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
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

}  // namespace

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
      Require(dose::FormatDose(again, ".") == result.text, "the dose text reads back to itself", text);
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
