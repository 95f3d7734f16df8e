// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include <QProcess>

#include "platform/program_starter.h"

namespace platform {

void SystemProgramStarter::OpenWebAddress(const QUrl& address) {
  // The address is one argument of its own: no command line is built from text.
  QProcess explorer;
  explorer.setProgram(QStringLiteral("explorer"));
  explorer.setArguments({address.toString(QUrl::FullyEncoded)});
  explorer.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
    arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
    arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;  // minimized, with the focus
  });
  explorer.startDetached();
}

}  // namespace platform
