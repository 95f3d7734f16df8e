// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace gui {

// The welcome window: names the program, addresses parents, and leads to the
// calculator and to the credits.
class WelcomeWindow : public QWidget {
  Q_OBJECT

 public:
  WelcomeWindow();

  QLabel* picture() const { return picture_; }
  QLabel* notice() const { return notice_; }
  QPushButton* enter_button() const { return enter_button_; }
  QPushButton* credits_button() const { return credits_button_; }

 signals:
  // "Είσοδος" was clicked.
  void CalculatorRequested();
  // "Συντελεστές εφαρμογής" was clicked.
  void CreditsRequested();

 private:
  QLabel* picture_;  // medicine being poured into a measuring cup
  QLabel* title_;
  QLabel* greeting_;             // the words to parents
  QPushButton* enter_button_;    // "Είσοδος"
  QLabel* notice_;               // the notice of rights
  QPushButton* credits_button_;  // "Συντελεστές εφαρμογής"
};

}  // namespace gui
