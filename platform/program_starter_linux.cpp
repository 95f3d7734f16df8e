// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDesktopServices>

#include "platform/program_starter.h"

namespace platform {

// Hands the address to Qt's desktop handler; true says only that it was accepted.
bool SystemProgramStarter::OpenWebAddress(const QUrl& address) { return QDesktopServices::openUrl(address); }

}  // namespace platform
