// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {
class ProgramStarter;
}

namespace gui {

// The credits: who made the program, and a button to their school's site.
class CreditsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CreditsWindow(platform::ProgramStarter& starter);

  // The page the button opens; the button shows the root of its site.
  static QUrl SiteAddress();

  QLabel* students() const { return students_; }
  QLabel* teacher() const { return teacher_; }
  QLabel* school() const { return school_; }
  QPushButton* site_button() const { return site_button_; }

 private:
  // Opens the page in the browser; says so, with the address, if none starts.
  void OpenSite();

  QLabel* students_heading_;  // "Μαθητές"
  QLabel* students_;
  QLabel* teacher_;
  QLabel* school_;
  QPushButton* site_button_;
  platform::ProgramStarter& starter_;
};

}  // namespace gui
