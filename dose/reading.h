// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "dose/weight.h"

namespace dose {

// Reads the leading number of a typed weight (UTF-8): blanks, tabs and line
// feeds are skipped anywhere, the point is the only decimal separator, an
// exponent may follow, and the rest of the text is ignored. Text with no
// leading number reads as 0. The result is narrowed to single precision, so a
// magnitude beyond its range reads as an infinity. The process locale plays no
// part.
Weight ReadWeight(std::string_view text);

}  // namespace dose
