// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/medicine.h"

#include <cmath>
#include <span>

#include "dose/formatting.h"
#include "dose/reading.h"
#include "dose/rounding.h"
#include "dose/weight.h"

namespace dose {
namespace {

// One step of a rule's chain, applied to the running double value.
struct Step {
  enum class Operation { Multiply, Divide };
  Operation operation;
  double constant;
};

// Where a rule rounds: not at all, on the single after narrowing, or on the
// double before narrowing.
enum class Rounding { None, OnSingle, OnDouble };

// The arithmetic of one medicine, as data. The chain runs left to right in
// double precision and is narrowed to single once, before or after the
// rounding; a cap applies to the narrowed value.
struct DoseRule {
  Medicine medicine;
  std::span<const Step> steps;
  Rounding rounding;
  int places;                              // decimal places, where the rule rounds
  std::optional<float> cap;                // the largest dose the rule gives
  std::optional<IntervalMessage> message;  // none: leave the shown message as it is
};

using Op = Step::Operation;

constexpr Step kDeponSteps[] = {{Op::Multiply, 15}, {Op::Multiply, 5}, {Op::Divide, 120}};
constexpr Step kPanadolSteps[] = {{Op::Multiply, 15}, {Op::Multiply, 5}, {Op::Divide, 160}};
constexpr Step kPonstanSteps[] = {{Op::Divide, 2}};
constexpr Step kAugmentinSteps[] = {
    {Op::Multiply, 50}, {Op::Divide, 3}, {Op::Multiply, 5}, {Op::Divide, 312.5}};
constexpr Step kAlgofrenSteps[] = {{Op::Divide, 2}};
constexpr Step kAtaraxSteps[] = {{Op::Multiply, 2}, {Op::Divide, 2}, {Op::Multiply, 5}, {Op::Divide, 10}};

// Indexed by Medicine.
constexpr std::array<DoseRule, kAllMedicines.size()> kDoseRules = {{
    {Medicine::Depon, kDeponSteps, Rounding::None, 0, std::nullopt, IntervalMessage::FourHours},
    {Medicine::Panadol, kPanadolSteps, Rounding::OnSingle, 0, std::nullopt, IntervalMessage::FourHours},
    {Medicine::Ponstan, kPonstanSteps, Rounding::None, 0, std::nullopt, IntervalMessage::FourHours},
    {Medicine::Augmentin, kAugmentinSteps, Rounding::OnDouble, 2, std::nullopt, IntervalMessage::TwelveHours},
    {Medicine::Algofren, kAlgofrenSteps, Rounding::None, 0, 10.0f, std::nullopt},
    {Medicine::Atarax, kAtaraxSteps, Rounding::OnSingle, 0, std::nullopt, IntervalMessage::FourHours},
}};

constexpr bool FollowsMedicine(const std::array<DoseRule, kAllMedicines.size()>& rules) {
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].medicine != kAllMedicines[i] || static_cast<std::size_t>(kAllMedicines[i]) != i)
      return false;
  }
  return true;
}
static_assert(FollowsMedicine(kDoseRules),
              "kDoseRules is indexed by Medicine: one rule per medicine, in order");

const DoseRule& DoseRuleFor(Medicine medicine) {
  const auto index = static_cast<std::size_t>(medicine);
  if (index >= kDoseRules.size()) throw std::invalid_argument("DoseRuleFor: unknown medicine");
  return kDoseRules[index];
}

float ApplyRule(const DoseRule& rule, Weight weight) {
  double value = weight;
  for (const Step& step : rule.steps) {
    value = step.operation == Op::Multiply ? value * step.constant : value / step.constant;
  }
  // With these constants only an infinite weight can leave the chain
  // unfinished; it is caught here, before any rounding or narrowing.
  if (!std::isfinite(value)) throw DoseOverflowError();

  float dose = 0.0f;
  switch (rule.rounding) {
    case Rounding::None:
      dose = NarrowToSingle(value);
      break;
    case Rounding::OnSingle:
      dose = RoundHalfEven(NarrowToSingle(value), rule.places);
      break;
    case Rounding::OnDouble:
      dose = NarrowToSingle(RoundHalfEven(value, rule.places));
      break;
  }
  if (rule.cap && dose >= *rule.cap) dose = *rule.cap;
  return dose;
}

}  // namespace

std::optional<int> WaitHours(Medicine medicine) {
  const std::optional<IntervalMessage> message = DoseRuleFor(medicine).message;
  if (!message) return std::nullopt;
  switch (*message) {
    case IntervalMessage::FourHours:
      return 4;
    case IntervalMessage::TwelveHours:
      return 12;
  }
  throw std::invalid_argument("WaitHours: unknown message");
}

DoseOverflowError::DoseOverflowError()
    : std::overflow_error("ComputeDose: the weight is beyond the single-precision range") {}

DoseResult ComputeDose(Medicine medicine, std::string_view weight_text, std::string_view decimal_separator) {
  const DoseRule& rule = DoseRuleFor(medicine);
  const float dose = ApplyRule(rule, ReadWeight(weight_text));
  return {dose, FormatDose(dose, decimal_separator), rule.message};
}

}  // namespace dose
