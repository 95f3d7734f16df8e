// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_preparation.h"

namespace platform {

// Prepares nothing: work_ stays null, and Work is defined only so unique_ptr's destructor
// compiles.
struct DesktopPreparation::Work {};

DesktopPreparation::DesktopPreparation() = default;
DesktopPreparation::~DesktopPreparation() = default;
void DesktopPreparation::Finish() {}

}  // namespace platform
