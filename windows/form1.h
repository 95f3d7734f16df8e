// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace windows {

class WindowSet;

// The welcome window: names the program, addresses parents, and leads to the
// calculator and to the credits.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(WindowSet& windows);

  QLabel* Image1;         // medicine being poured into a measuring cup
  QLabel* Label1;         // the program's title
  QLabel* Label2;         // the words to parents
  QPushButton* Command1;  // "Είσοδος": to the calculator
  QLabel* Label3;         // the notice of rights
  QPushButton* Command9;  // to the credits
};

}  // namespace windows
