// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the calculator's dose label as it reads after WEIGHT kg of DEPON
// under the current regional settings, for a test that reads the installed
// program's dose under Wine by its pixels: UI Automation cannot reach the
// label there. Prints the label's text, then its place in the calculator's
// client area ("LEFT TOP WIDTH HEIGHT"), and saves the pixels as a PNG file.
//   dose_label_reference WEIGHT OUTPUT.png
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>

#include "gui/calculator_window.h"
#include "gui/picture_button.h"
#include "platform/screen_reader.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 3) {
    QTextStream(stderr) << "usage: dose_label_reference WEIGHT OUTPUT.png\n";
    return 2;
  }
  platform::SystemScreenReaderAnnouncer announcer;  // as the program speaks, which changes no pixel
  gui::CalculatorWindow calculator(announcer);
  // Shown as the program shows it, so that it is laid out and drawn the same way.
  calculator.show();
  calculator.weight_box()->setText(arguments.at(1));
  calculator.medicine_button(dose::Medicine::Depon)->click();
  const QLabel* label = calculator.dose_label();
  const QRect place = label->geometry();
  if (!calculator.grab(place).save(arguments.at(2))) {
    QTextStream(stderr) << "dose_label_reference: cannot write " << arguments.at(2) << '\n';
    return 1;
  }
  QTextStream out(stdout);
  out.setEncoding(QStringConverter::Utf8);
  out << label->text() << '\n'
      << place.left() << ' ' << place.top() << ' ' << place.width() << ' ' << place.height() << '\n';
  return 0;
}
