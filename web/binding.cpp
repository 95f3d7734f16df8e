// SPDX-License-Identifier: GPL-3.0-or-later
// The dose code as the page sees it: one call per tap on a medicine, as plain
// C exports over the module's memory (web/dose-exports.js is the JavaScript
// side), so that the page needs only Emscripten's minimal runtime.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "dose/formatting.h"
#include "dose/medicine.h"
#include "dose/reading.h"
#include "texts/dose_words.h"
#include "texts/texts.h"

namespace {

// What the page shows after a tap, in this order. Exactly one of the dose and
// the overflow sentence is set; the message is empty when the rule names no
// wait.
enum Field { kDose, kWeight, kMessage, kOverflow, kFieldCount };

// Each field's name in what the page's call gives: web/dose-exports.js reads
// the fields by these names (PageFieldName), never by their places, so that
// their order is written only in Field.
constexpr const char* FieldName(Field field) {
  switch (field) {
    case kDose:
      return "dose";
    case kWeight:
      return "weight";
    case kMessage:
      return "message";
    case kOverflow:
      return "overflow";
    case kFieldCount:
      break;
  }
  return nullptr;
}

// How a call ended, the first word the page reads. A weight read as 0 or
// less (an empty box, letters, a minus sign) is no child's weight: the page
// asks for one instead of showing a dose for it. The desktop keeps its own
// rule.
enum Status : std::uint32_t { kComputed = 0, kOutOfMemory = 1, kNoWeight = 2 };

// The module serves one page, one call at a time: the typed text goes in
// here, the fields come out there, and stay until the next call.
std::string input;
std::array<std::string, kFieldCount> fields;
// The status, then the address and length in bytes of each field, for the
// page to read.
std::array<std::uint32_t, 1 + 2 * kFieldCount> answer;

// A Greek phone keypad types "," and may offer no "."; on the page a comma
// is a decimal point too. The desktop keeps its own rule.
std::string PageWeightText(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// The medicine at `index` in dose::kAllMedicines' order, the page's buttons'
// order; none for an index the page should never pass.
std::optional<dose::Medicine> MedicineAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= dose::kAllMedicines.size()) return std::nullopt;
  return dose::kAllMedicines[static_cast<std::size_t>(index)];
}

}  // namespace

extern "C" {

// Room for `size` bytes of UTF-8: the typed weight, then the decimal
// separator; null when the memory cannot grow that far (a paste of any length
// must not end the module).
EMSCRIPTEN_KEEPALIVE char* PageInput(std::uint32_t size) {
  try {
    input.assign(size, '\0');
  } catch (const std::bad_alloc&) {
    input = std::string();
    return nullptr;
  }
  return input.data();
}

// Computes the dose of medicine `medicine_index` (dose::kAllMedicines' order)
// for the input's first `typed_size` bytes as the weight and the rest as the
// separator. Returns the status and the fields' places, or null for an
// unknown medicine.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* ComputePageDose(int medicine_index, std::uint32_t typed_size) {
  const std::optional<dose::Medicine> medicine = MedicineAt(medicine_index);
  if (!medicine || typed_size > input.size()) return nullptr;
  for (std::string& field : fields) field = std::string();
  answer[0] = kComputed;
  try {
    std::string_view typed(input);
    const std::string weight_text = PageWeightText(std::string(typed.substr(0, typed_size)));
    const std::string_view separator = typed.substr(typed_size);
    const dose::Weight weight = dose::ReadWeight(weight_text);
    // Written so that a NaN, were one ever read, asks too.
    if (!(weight > 0)) {
      answer[0] = kNoWeight;
    } else {
      const dose::DoseResult result = dose::ComputeDose(*medicine, weight_text, separator);
      fields[kDose] = result.text;
      fields[kWeight] = dose::FormatDose(weight, separator);
      if (result.message) fields[kMessage] = texts::IntervalMessageText(*result.message);
    }
  } catch (const dose::DoseOverflowError&) {
    fields[kOverflow] = texts::calculator::kTooHeavyReason;
  } catch (const std::bad_alloc&) {
    // Nothing half-computed is shown: every field is emptied.
    for (std::string& field : fields) field = std::string();
    answer[0] = kOutOfMemory;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    answer[1 + 2 * i] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fields[i].data()));
    answer[2 + 2 * i] = static_cast<std::uint32_t>(fields[i].size());
  }
  return answer.data();
}

// The name of the field at `index` in ComputePageDose's answer, or null past
// the last, for the page to name what that call gives.
EMSCRIPTEN_KEEPALIVE const char* PageFieldName(int index) {
  return index >= 0 && index < kFieldCount ? FieldName(static_cast<Field>(index)) : nullptr;
}

// The hours medicine `medicine_index` says to wait before its next dose: -1
// where its rule names no wait, -2 for an unknown medicine.
EMSCRIPTEN_KEEPALIVE int PageWaitHours(int medicine_index) {
  const std::optional<dose::Medicine> medicine = MedicineAt(medicine_index);
  if (!medicine) return -2;
  return dose::WaitHours(*medicine).value_or(-1);
}

}  // extern "C"
