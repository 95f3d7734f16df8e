// SPDX-License-Identifier: GPL-3.0-or-later
// Δοσολογία φαρμάκων για παιδιά: starts the welcome window and runs until the
// user ends the program.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <chrono>
#include <thread>

#include "app_identity.h"
#include "windows/pictures.h"
#include "windows/program_starter.h"
#include "windows/session_bus.h"
#include "windows/window_set.h"

int main(int argc, char* argv[]) {
  // Reading the font configuration takes about as long as connecting to the
  // display, and the first paint needs both: do them side by side. Beside
  // them, make sure the session bus answers: Qt's accessibility bridge would
  // wait 25 s for one that does not, before anything is painted.
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  bool bus_answers = true;
  std::thread beside_the_display([&bus, &bus_answers] {
    FcInit();
    if (!bus.isEmpty()) bus_answers = windows::BusAnswers(bus.toStdString(), std::chrono::milliseconds(500));
  });
  QApplication application(argc, argv);
  beside_the_display.join();
  // An address of an unknown kind fails at once; nothing else uses the bus.
  if (!bus_answers) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  QApplication::setApplicationName(QStringLiteral("dosologia"));
  QApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));
  // Set before any window shows, as the first the desktop sees of the program.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(windows::BuiltInPicture("icon"))));

  windows::SystemProgramStarter starter;
  windows::WindowSet windows(starter);
  windows.Start();
  return QApplication::exec();
}
