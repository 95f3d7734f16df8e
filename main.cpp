// SPDX-License-Identifier: GPL-3.0-or-later
// Δοσολογία φαρμάκων για παιδιά: starts the welcome window and runs until the
// user ends the program.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "gui/controls.h"
#include "gui/identity.h"
#include "gui/pictures.h"
#include "gui/window_set.h"
#include "platform/desktop_preparation.h"
#include "platform/library_search.h"
#include "platform/program_starter.h"
#include "platform/screen_reader.h"

int main(int argc, char* argv[]) {
  platform::RestrictLibrarySearch();
  // Beside the connection to the display, which the constructor makes.
  platform::DesktopPreparation preparation;
  QApplication application(argc, argv);
  preparation.Finish();
  gui::UseLayoutStyle();
  QApplication::setApplicationName(QStringLiteral("dosologia"));
  QApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));
  // Set before any window shows, as the first the desktop sees of the program.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(gui::BuiltInPicture("icon"))));

  platform::SystemProgramStarter starter;
  platform::SystemScreenReaderAnnouncer announcer;
  gui::WindowSet windows(starter, announcer);
  windows.Start();
  return QApplication::exec();
}
