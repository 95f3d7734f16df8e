// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_reader.h"

namespace platform {

void SystemScreenReaderAnnouncer::Announce(QWindow* /*window*/, const QString& /*sentence*/) {}

}  // namespace platform
