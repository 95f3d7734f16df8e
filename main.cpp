// SPDX-License-Identifier: GPL-3.0-or-later
// Δοσολογία φαρμάκων για παιδιά: starts the welcome window and runs until the
// user ends the program.
#include <QApplication>
#include <QIcon>

#include "app_identity.h"
#include "windows/program_starter.h"
#include "windows/window_set.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dosologia"));
  QApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));

  windows::SystemProgramStarter starter;
  windows::WindowSet windows(starter);
  windows.Start();
  return QApplication::exec();
}
