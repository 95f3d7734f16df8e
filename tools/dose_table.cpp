// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/dose_table.h"

#include "dose/formatting.h"
#include "dose/medicine.h"
#include "dose/reading.h"

namespace tools {

// Appends each field as its dose is computed, so an overflow partway leaves a partial row that the
// catch must replace.
std::string DoseTableRow(std::string_view weight_text, std::string_view decimal_separator) {
  std::string row = dose::FormatDose(dose::ReadWeight(weight_text), decimal_separator);
  try {
    for (const dose::Medicine medicine : dose::kAllMedicines) {
      row.push_back('\t');
      row += dose::ComputeDose(medicine, weight_text, decimal_separator).text;
    }
  } catch (const dose::DoseOverflowError&) {
    // Assignment drops the fields already appended, keeping one weight column plus one per
    // medicine.
    row = "overflow";
    for (std::size_t i = 0; i < dose::kAllMedicines.size(); ++i) row += "\toverflow";
  }
  return row;
}

}  // namespace tools
