// SPDX-License-Identifier: GPL-3.0-or-later
// window-screenshots: draws the three windows off screen, the calculator
// after 10 kg of DEPON, and saves them as PNG files for the documentation.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

#include "gui/calculator_window.h"
#include "gui/controls.h"
#include "gui/credits_window.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "platform/screen_reader.h"

namespace {

// The credits button must not open a browser while drawing.
class NoBrowser final : public platform::ProgramStarter {
 public:
  bool OpenWebAddress(const QUrl& /*address*/) override { return true; }
};

bool Save(QWidget* window, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (!window->grab().save(path)) {
    QTextStream(stderr) << "window-screenshots: cannot write " << path << '\n';
    return false;
  }
  QTextStream(stdout) << path << '\n';
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const QDir folder(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("."));

  gui::UseLayoutStyle();
  NoBrowser starter;
  platform::SystemScreenReaderAnnouncer announcer;
  gui::WindowSet set(starter, announcer);
  set.Start();
  bool saved = Save(set.welcome(), folder, QStringLiteral("welcome.png"));

  set.ShowCalculator();
  set.calculator()->weight_box()->setText(QStringLiteral("10"));
  set.calculator()->medicine_button(dose::Medicine::Depon)->click();
  saved = Save(set.calculator(), folder, QStringLiteral("calculator.png")) && saved;

  set.ShowCredits();
  saved = Save(set.credits(), folder, QStringLiteral("credits.png")) && saved;
  return saved ? 0 : 1;
}
