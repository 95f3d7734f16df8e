// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// The decimal separator of the user's regional settings as they are now,
// UTF-8; a point when they name none. Read afresh at each call, because the
// user may change the settings while the program runs.
//   Linux: the first of LC_ALL, LC_NUMERIC and LANG that is set.
//   Windows: the separator of the user's regional settings.
std::string UserDecimalSeparator();

}  // namespace platform
