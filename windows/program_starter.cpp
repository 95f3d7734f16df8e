// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/program_starter.h"

#include <QDesktopServices>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <QProcess>
#endif

namespace windows {

// Hands the address to a detached Explorer process on Windows and to Qt's desktop services
// elsewhere.
void SystemProgramStarter::OpenWebAddress(const QUrl& address) {
#ifdef Q_OS_WIN
  QProcess explorer;
  explorer.setProgram(QStringLiteral("explorer"));
  explorer.setArguments({address.toString(QUrl::FullyEncoded)});
  explorer.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
    // Windows reads wShowWindow only when this flag is set; the OR keeps the flags already there.
    arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
    arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;  // minimized, with the focus
  });
  // The detached process outlives the local QProcess object.
  explorer.startDetached();
#else
  QDesktopServices::openUrl(address);
#endif
}

}  // namespace windows
