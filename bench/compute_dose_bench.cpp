// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one calculation as the calculator runs it: reading, the rule and
// the formatted text, for each medicine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>

#include "dose/medicine.h"

namespace {

void BM_ComputeDose(benchmark::State& state) {
  const auto medicine = dose::kAllMedicines[static_cast<std::size_t>(state.range(0))];
  const char* const weights[] = {"10", "7.3", "12,5", " 25 kg", "0.5", "48"};
  std::size_t i = 0;
  for (auto _ : state) {
    auto result = dose::ComputeDose(medicine, weights[i++ % std::size(weights)], ",");
    benchmark::DoNotOptimize(result);
  }
}
// One run for each medicine of dose::kAllMedicines.
BENCHMARK(BM_ComputeDose)
    ->DenseRange(0, static_cast<std::int64_t>(dose::kAllMedicines.size()) - 1)
    ->ArgName("medicine");

}  // namespace
