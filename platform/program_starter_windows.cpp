// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include <QDir>
#include <QProcess>

#include "platform/program_starter.h"

namespace platform {
namespace {

// <Windows folder>\explorer.exe, or nothing if Windows does not say where its folder is.
QString ExplorerPath() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return QDir(QString::fromWCharArray(folder, static_cast<qsizetype>(length)))
      .filePath(QStringLiteral("explorer.exe"));
}

}  // namespace

bool SystemProgramStarter::OpenWebAddress(const QUrl& address) {
  const QString explorer = ExplorerPath();
  if (explorer.isEmpty()) return false;
  // The address is one argument of its own: no command line is built from text.
  QProcess process;
  process.setProgram(QDir::toNativeSeparators(explorer));
  process.setArguments({address.toString(QUrl::FullyEncoded)});
  process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
    arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
    arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;  // minimized, with the focus
  });
  return process.startDetached();
}

}  // namespace platform
