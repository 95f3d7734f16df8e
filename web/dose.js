// SPDX-License-Identifier: GPL-3.0-or-later
// The dose module (dose/ compiled to WebAssembly, with web/binding.cpp).
import createDoseModule from './dose_web.mjs';

// Resolves to compute(medicineIndex, typedWeight, decimalSeparator), which
// gives { dose, weight, message, overflow } as written by the C++ code.
export async function loadDose(options) {
  const module = await createDoseModule(options);
  return (medicine, typed, separator) => module.computeDose(medicine, typed, separator);
}
