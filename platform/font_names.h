// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// Whether an installed font carries `family` (UTF-8) as one of its family
// names, not only its first: Qt lists each font under its first name only.
//   Linux: asks fontconfig.
//   Windows: never; a family missing from Qt's own list is left to Qt's
//   matching, which knows the system's fonts.
bool FamilyInstalledUnderAnyName(const std::string& family);

}  // namespace platform
