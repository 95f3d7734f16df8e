// SPDX-License-Identifier: GPL-3.0-or-later
// window-screenshots: draws the three windows off screen, the calculator
// after 10 kg of DEPON, and saves them as PNG files for the documentation.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/picture_button.h"
#include "windows/program_starter.h"
#include "windows/window_set.h"

namespace {

// The credits button must not open a browser while drawing.
class NoProgramStarter final : public windows::ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& /*address*/) override {}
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

  NoProgramStarter starter;
  windows::WindowSet set(starter);
  set.Start();
  bool saved = Save(set.welcome(), folder, QStringLiteral("welcome.png"));

  set.ShowCalculator();
  set.calculator()->Text1->setText(QStringLiteral("10"));
  set.calculator()->Command1->click();
  saved = Save(set.calculator(), folder, QStringLiteral("calculator.png")) && saved;

  set.ShowCredits();
  saved = Save(set.credits(), folder, QStringLiteral("credits.png")) && saved;
  return saved ? 0 : 1;
}
