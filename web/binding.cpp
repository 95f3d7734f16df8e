// SPDX-License-Identifier: GPL-3.0-or-later
// The dose code as the page sees it: one call per tap on a medicine.
#include <emscripten/bind.h>

#include <algorithm>
#include <string>

#include "dose/formatting.h"
#include "dose/medicine.h"
#include "dose/reading.h"

namespace {

// What the page shows after a tap. Exactly one of `dose` and `overflow` is
// set; `message` is empty when the shown message stays as it is.
struct PageDose {
  std::string dose;
  std::string weight;  // the weight as read, for "για 12,5 κιλά"
  std::string message;
  std::string overflow;
};

// A Greek phone keypad types "," and may offer no "."; on the page a comma
// is a decimal point too. The desktop keeps its own rule.
std::string PageWeightText(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

PageDose ComputePageDose(int medicine_index, const std::string& typed, const std::string& decimal_separator) {
  if (medicine_index < 0 || static_cast<std::size_t>(medicine_index) >= dose::kAllMedicines.size())
    throw std::invalid_argument("ComputePageDose: unknown medicine");
  const std::string weight_text = PageWeightText(typed);
  PageDose page;
  try {
    const dose::DoseResult result = dose::ComputeDose(
        dose::kAllMedicines[static_cast<std::size_t>(medicine_index)], weight_text, decimal_separator);
    page.dose = result.text;
    page.weight = dose::FormatDose(dose::ReadWeight(weight_text), decimal_separator);
    if (result.message) page.message = dose::IntervalMessageText(*result.message);
  } catch (const dose::DoseOverflowError& error) {
    page.overflow = error.what();
  }
  return page;
}

int MedicineCount() { return static_cast<int>(dose::kAllMedicines.size()); }

}  // namespace

EMSCRIPTEN_BINDINGS(dose) {
  emscripten::value_object<PageDose>("PageDose")
      .field("dose", &PageDose::dose)
      .field("weight", &PageDose::weight)
      .field("message", &PageDose::message)
      .field("overflow", &PageDose::overflow);
  emscripten::function("computeDose", &ComputePageDose);
  emscripten::function("medicineCount", &MedicineCount);
}
