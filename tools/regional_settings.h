// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tools {

// The decimal separator of the user's regional settings (LC_ALL, then
// LC_NUMERIC, then LANG), UTF-8; a point when they name no usable locale.
std::string UserDecimalSeparator();

}  // namespace tools
