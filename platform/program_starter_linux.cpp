// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDesktopServices>

#include "platform/program_starter.h"

namespace platform {

void SystemProgramStarter::OpenWebAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

}  // namespace platform
