// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/credits_window.h"

#include <QLabel>
#include <QPushButton>

#include "gui/controls.h"
#include "gui/focus_frame.h"
#include "gui/fonts.h"
#include "gui/identity.h"
#include "gui/recorded_layout.h"
#include "gui/window_placement.h"
#include "platform/program_starter.h"
#include "texts/texts.h"

namespace gui {
namespace {

const QColor kBackground(0x8080FF);

}  // namespace

CreditsWindow::CreditsWindow(platform::ProgramStarter& starter) : starter_(starter) {
  SetUpWindow(this, kCreditsWindow, QString::fromUtf8(texts::credits::kTitle), kBackground);

  students_heading_ = MakeLabel(this, kStudentsHeading, QString::fromUtf8(texts::credits::kStudentsHeading),
                                LayoutFont(Face::SegoePrint, kStudentsHeading.points, true), Qt::AlignLeft);
  SetTextColour(students_heading_, QColor(0xFFC080));

  students_ = MakeLabel(this, kStudents, QString::fromUtf8(texts::credits::kStudents),
                        LayoutFont(Face::SegoeScript, kStudents.points, true), Qt::AlignLeft);
  SetTextColour(students_, QColor(0x000080));

  teacher_ = MakeLabel(this, kTeacher, QString::fromUtf8(texts::credits::kTeacher),
                       LayoutFont(Face::SegoePrint, kTeacher.points, true), Qt::AlignLeft);
  SetTextColour(teacher_, QColor(0x800080));

  school_ = MakeLabel(this, kSchool, QString::fromUtf8(texts::credits::kSchool),
                      LayoutFont(Face::SegoePrint, kSchool.points, true), Qt::AlignLeft);
  SetTextColour(school_, QColor(0xFFFF00));

  for (QLabel* label : {students_heading_, students_, teacher_, school_}) SetBackground(label, kBackground);

  // The root of the site whose page the button opens: "http://<host>/".
  site_button_ = MakeButton(this, kSiteButton, QString::fromUtf8(texts::credits::kSite),
                            LayoutFont(Face::SegoePrint, kSiteButton.points, true));
  QPalette face = site_button_->palette();
  face.setColor(QPalette::Button, QColor(0xFF8080));
  site_button_->setPalette(face);
  // The only control that takes the focus, so it has it when the window opens.
  SetTabOrder(this, kCreditsWindowTabOrder);
  site_button_->setFocus(Qt::OtherFocusReason);

  ShowFocusClearly(this);

  // Every click starts the browser again; nothing here changes unless no
  // browser starts.
  connect(site_button_, &QPushButton::clicked, this, &CreditsWindow::OpenSite);
  FitToScreen(this);
}

void CreditsWindow::OpenSite() {
  const QUrl address = SiteAddress();
  if (starter_.OpenWebAddress(address)) return;
  // The parent can still reach the page: the address is given to copy.
  ShowWarning(this, QString::fromUtf8(texts::credits::kNoBrowserTitle),
              QString::fromUtf8(texts::credits::kNoBrowser) + QLatin1Char('\n') + address.toString(),
              /*selectable=*/true);
}

QUrl CreditsWindow::SiteAddress() { return QUrl(QString::fromUtf8(identity::kSiteAddress)); }

}  // namespace gui
