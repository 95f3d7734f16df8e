// SPDX-License-Identifier: GPL-3.0-or-later
// Δοσολογία φαρμάκων για παιδιά: starts the welcome window and runs until the
// user ends the program.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <chrono>
#include <thread>

#include "app_identity.h"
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
  // The icon is decoded while the welcome window is built, and set before
  // that window is shown, as the first the desktop sees of the program.
  QImage icon;
  std::thread icon_reader([&icon] { icon = QImage(QStringLiteral(":/pictures/icon.png")); });

  windows::SystemProgramStarter starter;
  windows::WindowSet windows(starter);
  windows.Start([&icon_reader, &icon] {
    icon_reader.join();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  });
  return QApplication::exec();
}
