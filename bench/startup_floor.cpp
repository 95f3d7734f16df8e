// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: the smallest Qt Widgets program, one
// top-level label with a Greek text. The program is measured against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("Δοσολογία φαρμάκων για παιδιά"));
  label.show();
  return QApplication::exec();
}
