// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace platform {

// Whether the D-Bus bus at `address` takes a connection and answers its first
// call within `timeout`. A bus that accepts connections but never answers
// would otherwise hold Qt's accessibility bridge, and with it the first
// paint, for libdbus's 25-second default.
bool BusAnswers(const std::string& address, std::chrono::milliseconds timeout);

}  // namespace platform
