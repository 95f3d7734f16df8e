// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

namespace windows {

class ProgramStarter;

// The credits: who made the program, and a button to their school's site.
class Form3 : public QWidget {
  Q_OBJECT

 public:
  explicit Form3(ProgramStarter& starter);

  // The page the button opens: the host on the button, with the school's path.
  static QUrl SiteAddress();

  QLabel* Label3;         // heading of the students
  QLabel* Label1;         // the students
  QLabel* Label2;         // the teacher
  QLabel* Label4;         // the school
  QPushButton* Command1;  // the web site

 private:
  ProgramStarter& starter_;
};

}  // namespace windows
