// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tools {

// One line of the dose table: the weight as read, then the dose of each
// medicine in button order, tab-separated; "overflow" in every field when
// the weight is beyond the single range.
std::string DoseTableRow(std::string_view weight_text, std::string_view decimal_separator);

}  // namespace tools
