// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace dose {

// Writes a dose for display: rounded to 7 significant digits, plain decimal
// notation without trailing zeros, `decimal_separator` (UTF-8) in place of
// the point. Magnitudes from 10^7 up, or below 10^-4, are written with an
// exponent ("1,5E+07"). Negative zero is written "0".
std::string FormatDose(float value, std::string_view decimal_separator);

}  // namespace dose
