// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/font_names.h"

namespace platform {

bool FamilyInstalledUnderAnyName(const std::string& /*family*/) { return false; }

}  // namespace platform
